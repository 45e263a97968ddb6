// Floating-point control of the calling thread: the x87 control word and the SSE control
// and status register. The driver masks every exception (a division by zero gives an
// infinity) and sets the x87 precision where it needs single-precision results.
#pragma once

#include "win32.h"

namespace platform {

// x87 control word fields.
constexpr uint16_t kX87ExceptionMask = 0x003F;   // invalid, denormal, zero-divide, overflow, underflow, precision
constexpr uint16_t kX87PrecisionMask = 0x0300;
enum class X87Precision : uint16_t { Single = 0x0000, Double = 0x0200, Extended = 0x0300 };
// MXCSR exception mask bits.
constexpr uint32_t kMxcsrExceptionMask = 0x1F80;

PLATFORM_EXPORT uint16_t GetX87ControlWord();
PLATFORM_EXPORT void SetX87ControlWord(uint16_t word);
PLATFORM_EXPORT uint32_t GetMxcsr();
PLATFORM_EXPORT void SetMxcsr(uint32_t word);

// Masks all six x87 and all six SSE exceptions; other fields are kept.
PLATFORM_EXPORT void MaskFloatingPointExceptions();
// Sets the x87 precision control; other fields are kept.
PLATFORM_EXPORT void SetX87Precision(X87Precision precision);

}  // namespace platform
