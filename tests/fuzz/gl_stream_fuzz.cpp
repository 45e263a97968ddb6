// GL command streams: the input decodes into a sequence of calls of any of the 336 commands of
// the proc table, through the system library's gl* functions on a current context, with
// arguments from fuzz/support/gl_arguments.h. Lists compiled and called, images, arrays,
// feedback and selection are all reached through their commands.
#include <fuzzer/FuzzedDataProvider.h>

#include <string_view>

#include "gl11_api.h"
#include "support/gl_arguments.h"
#include "support/gl_session.h"

namespace {

using Caller = void (*)(FuzzedDataProvider&);

// glPixelStoref's value sizes the application's image memory: it stays a small count.
constexpr bool SizesMemory(std::string_view name) { return name == "PixelStoref"; }

#define FUZZ_CALLER(name, result, parameters, arguments, kind, slot) \
  [](FuzzedDataProvider& input) { fuzz::CallWith(&gl##name, input, SizesMemory(#name)); },
constexpr Caller kCallers[] = {VO_GL_COMMANDS(FUZZ_CALLER)};
#undef FUZZ_CALLER

constexpr int kMaxCalls = 200;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::DriverSession& session = fuzz::DriverSession::ForNextInput();
  FuzzedDataProvider input(data, size);
  fuzz::FillInputBuffer(input);

  const DHGLRC context = session.CreateCurrentContext();
  if (context == 0) return 0;
  for (int calls = 0; calls < kMaxCalls && input.remaining_bytes() > 0; ++calls) {
    kCallers[input.ConsumeIntegralInRange<size_t>(0, std::size(kCallers) - 1)](input);
  }
  session.DeleteContext(context);
  return 0;
}
