// glEnable, glDisable and glIsEnabled. The generic routines keep each capability in the flag
// words and records of the live state block and mark what the next validation must redo; the
// hardware-path wrappers, which the immediate table holds, also keep the context's enable
// record, the attribute change items, the hardware state object and the context hooks in step.
#pragma once

#include <cstdint>

#include "gl11.h"

struct VO_Context;
struct VO_StateBlock;

// Bit of a context's pathBits word: a texture target or texture generation changed, so the
// bound textures are checked again before the next primitive.
inline constexpr uint32_t VO_PATH_BITS_TEXTURES_CHANGED = 0x200;

// Generic routines: GL_INVALID_OPERATION inside glBegin/glEnd, GL_INVALID_ENUM for a value that
// is no capability (both in vo_callFailed too); state is unchanged by a failing call.
void VO_Enable(GLenum capability);
void VO_Disable(GLenum capability);

// The Enable and Disable slots of the immediate table on the hardware path.
void VO_HwEnable(GLenum capability);
void VO_HwDisable(GLenum capability);
// The same while a primitive class runs in software: the software fragment set-up follows the
// fragment enables.
void VO_HwEnableWithFallback(GLenum capability);
void VO_HwDisableWithFallback(GLenum capability);

// 1 or 0; inside glBegin/glEnd or for a value that is no capability the error is recorded in
// vo_errorCode only, and the answer is 0.
GLboolean VO_IsEnabled(GLenum capability);
// Brings the enable-record bytes that follow generic state up to date from the live block.
void VO_RefreshEnableRecord(VO_Context* context);
// Writes only the generic state word of a capability into `state` (a context's live block);
// capabilities without one are left alone.
void VO_StoreCapabilityWord(VO_StateBlock& state, GLenum capability, bool on);

// After a state change the next glBegin must validate: the context's state-changed hook, then
// the validating glBegin in both immediate tables.
void VO_MarkStateChanged(VO_Context* context);
// The validating glBegin's way back: the current context's arm-Begin hook, then the hardware
// glBegin in both immediate tables.
void VO_ArmHardwareBegin();
