// What the hardware-path setters share: the glBegin/glEnd check of the full setters, the run
// of a wrapper's generic routine, and the marks every setter leaves.
#pragma once

#include <cstdint>
#include <span>

#include "context.h"
#include "current_context.h"
#include "device_tables.h"
#include "generic_call.h"
#include "gl11.h"
#include "memory.h"
#include "state_block.h"
#include "state_words.h"

namespace vo_hw {

// A full setter between glBegin and glEnd records GL_INVALID_OPERATION and does nothing.
inline bool RefusedInBegin() {
  if ((vo_liveState.stateFlags & VO_SF_IN_BEGIN) != 0) {
    VO_RecordFirstError(GL_INVALID_OPERATION);
    return true;
  }
  return false;
}

// The checks of a full setter whose argument has a chip code: false, with the error recorded,
// inside glBegin/glEnd or when the table has no code for it.
inline bool AcceptedCode(uint32_t code) {
  if (RefusedInBegin()) {
    return false;
  }
  if (code == VO_NO_CODE) {
    VO_RecordFirstError(GL_INVALID_ENUM);
    return false;
  }
  return true;
}

inline void MarkItem(uint32_t item) {
  uint32_t* mask = vo_liveState.attribChangeMask;
  mask[item] |= mask[VO_ATTRIB_LEVEL_WORD];
}

inline void MarkDevice() {
  vo_liveState.dirtyFlags |= VO_DIRTY_DEVICE;
}

inline void ValidateState(VO_Context* context) {
  context->hooks.validateHook(context);
}

// A scalar form hands its value on by address, so it takes only the names of one value: false,
// with GL_INVALID_ENUM recorded, for any other.
inline bool TakesScalar(std::span<const GLenum> names, GLenum pname) {
  for (GLenum name : names) {
    if (name == pname) {
      return true;
    }
  }
  VO_RecordFirstError(GL_INVALID_ENUM);
  return false;
}

// A scalar form: its value, by address, to the vector form when the name takes one value.
template <auto Vector, typename T>
void PassScalar(std::span<const GLenum> names, GLenum pname, T value) {
  if (TakesScalar(names, pname)) {
    Vector(pname, &value);
  }
}
template <auto Vector, typename T>
void PassScalar(std::span<const GLenum> names, GLenum target, GLenum pname, T value) {
  if (TakesScalar(names, pname)) {
    Vector(target, pname, &value);
  }
}

inline uint8_t Flag(GLboolean value) {
  return value != GL_FALSE ? 1 : 0;
}

inline float Clamped01(float value) {
  return value < 0.0f ? 0.0f : (value > 1.0f ? 1.0f : value);
}

}  // namespace vo_hw
