// The plain gl* functions of the system's OpenGL library: each loads the calling thread's
// current proc table and calls the entry at its command's index, so GL code written against
// gl11_api.h runs on whichever driver the thread made current.
#include "gl11_api.h"
#include "gl_current.h"

namespace {

// Each command's index in the proc table.
enum GlProcIndex : uint32_t {
#define PLATFORM_GL_INDEX(name, result, parameters, arguments, kind, slot) kGlIndex##name,
  VO_GL_COMMANDS(PLATFORM_GL_INDEX)
#undef PLATFORM_GL_INDEX
  kGlIndexCount
};
static_assert(kGlIndexCount == kGlProcTableEntries);

// A PROC carries no signature; the entry is called with its command's own. The detour
// through void (*)() tells the compiler the cast is meant.
template <typename Entry>
Entry EntryAs(PROC proc) {
  return reinterpret_cast<Entry>(reinterpret_cast<void (*)()>(proc));
}

}  // namespace

// Without a current context the call is dropped and the result is the zero of its type, as
// the system's library answers then.
#define PLATFORM_GL_ENTRY(name, result, parameters, arguments, kind, slot)                     \
  PLATFORM_API result APIENTRY gl##name parameters {                                          \
    const GLCLTPROCTABLE* table = platform::glCurrent.table;                                  \
    if (table == nullptr) return static_cast<result>(0);                                      \
    return EntryAs<result(APIENTRY*) parameters>(table->glDispatchTable[kGlIndex##name])      \
        arguments;                                                                            \
  }
VO_GL_COMMANDS(PLATFORM_GL_ENTRY)
#undef PLATFORM_GL_ENTRY
