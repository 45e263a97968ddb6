// Floating-point control words of the calling thread.
#include "fp_control.h"

namespace platform {

uint16_t GetX87ControlWord() {
  uint16_t word;
  // The no-wait form stores the word without first raising a pending unmasked exception.
  asm volatile("fnstcw %0" : "=m"(word));
  return word;
}

void SetX87ControlWord(uint16_t word) { asm volatile("fldcw %0" : : "m"(word)); }

uint32_t GetMxcsr() {
  uint32_t word;
  asm volatile("stmxcsr %0" : "=m"(word));
  return word;
}

void SetMxcsr(uint32_t word) { asm volatile("ldmxcsr %0" : : "m"(word)); }

void MaskFloatingPointExceptions() {
  // A set bit masks its exception, so OR is enough: 0x0340 becomes 0x037F.
  SetX87ControlWord(GetX87ControlWord() | kX87ExceptionMask);
  SetMxcsr(GetMxcsr() | kMxcsrExceptionMask);
}

void SetX87Precision(X87Precision precision) {
  // The field is cleared first because OR alone cannot lower it: 0x037F becomes 0x007F, then
  // 0x027F for Double.
  SetX87ControlWord(static_cast<uint16_t>((GetX87ControlWord() & ~kX87PrecisionMask) |
                                          static_cast<uint16_t>(precision)));
}

}  // namespace platform
