// A tiny client driver for the loader tests. It logs each DllInitialize call as
// "reason@thread;" in the variable FAKE_ICD_LOG, which outlives the library, and refuses
// the process or thread attach when FAKE_ICD_REFUSE names that reason's number.
#include <string>

#include "kernel32.h"

namespace {

std::string Variable(const char* name) {
  char value[256];
  const DWORD length = GetEnvironmentVariableA(name, value, sizeof value);
  return length != 0 && length < sizeof value ? std::string(value, length) : std::string();
}

}  // namespace

extern "C" __attribute__((visibility("default"))) BOOL APIENTRY DllInitialize(HINSTANCE, DWORD reason,
                                                                              LPVOID) {
  const std::string entry = std::to_string(reason) + "@" + std::to_string(GetCurrentThreadId()) + ";";
  SetEnvironmentVariableA("FAKE_ICD_LOG", (Variable("FAKE_ICD_LOG") + entry).c_str());
  return Variable("FAKE_ICD_REFUSE") == std::to_string(reason) ? FALSE : TRUE;
}

extern "C" __attribute__((visibility("default"))) BOOL APIENTRY DrvValidateVersion(ULONG version) {
  return version == 2;
}
