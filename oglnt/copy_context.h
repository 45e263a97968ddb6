// What DrvCopyContext leaves for a context's next make-current.
#pragma once

struct VO_Context;

// Sends the groups copied into the context while it was not current through its setters, so
// that its device follows them; the context has just been made current.
void VO_ApplyCopiedGroups(VO_Context* context);
// Drops what a context being destroyed still holds for its next make-current.
void VO_ForgetCopiedGroups(VO_Context* context);
