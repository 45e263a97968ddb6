// The process-wide current context and making a context current: one context is current for
// the whole process, whatever thread runs, and its state lives in the live state block.
#pragma once

struct VO_Context;

// The current context, or null. Written only by VO_MakeCurrent and by context destruction.
extern VO_Context* vo_currentContext;

// Makes the context current: the outgoing context's live state is saved into its record, the
// incoming one's loaded, and its device re-sends the whole chip state. Its next glBegin
// validates and re-selects its paths. Making the current context current again does nothing.
void VO_MakeCurrent(VO_Context* context);
