// The 336 entry stubs, generated from the command table, and the proc table that lists them.
// A stub takes its command's arguments as the system's OpenGL library passes them and returns
// its result:
//   table    calls the command's slot in the current context's dispatch table;
//   fast     calls the command's fast routine directly while the fast vertex path is on (the
//            immediate table is in force), else behaves as a table stub;
//   direct   calls the one routine of the command, whatever table is in force;
//   no-op    returns at once.
// The system's OpenGL library calls the entries only while the calling thread has a current
// context, but the process's one current context may be gone (another thread deleted its own,
// or the application deleted the current one): a call then does nothing and returns the zero
// of its type. The fast stubs test only the fast-vertex flag, which is clear while no context
// is current.
#include "proc_table.h"

#include "context.h"
#include "current_context.h"
#include "dispatch_routines.h"
#include "state_block.h"
#include "state_words.h"
#include "win32.h"

namespace {

bool FastVertexPath() { return (vo_liveState.rasterFlags & VO_RF_FAST_VERTEX) != 0; }

template <typename... Args>
void Ignore(const Args&...) {}

template <typename Result>
Result Zero() {
  return Result();
}

// glGetString: a driver-specific string would replace the context's.
const GLubyte* GetStringEntry(GLenum name) {
  const GLubyte* extra = VO_QueryExtraString(name);
  return extra != nullptr ? extra : VO_GetString(name);
}

// The routine of a direct stub: the command's own, its hardware-path wrapper for pixel store.
constexpr VO_Family DirectFamily(uint32_t command) {
  return command == VO_CMD_PixelStoref || command == VO_CMD_PixelStorei ? VO_Family::HW
                                                                       : VO_Family::PLAIN;
}
template <uint32_t Command>
struct DirectRoutine {
  static constexpr VO_CommandFn<Command>* fn = VO_Routine<DirectFamily(Command), Command>::fn;
};
template <>
struct DirectRoutine<VO_CMD_GetString> {
  static constexpr VO_CommandFn<VO_CMD_GetString>* fn = GetStringEntry;
};

#define VO_STUB_WITHOUT_CONTEXT(result) \
  if (vo_currentContext == nullptr) return Zero<result>();
#define VO_STUB_BODY_TABLE(name, result, slot, arguments) \
  VO_STUB_WITHOUT_CONTEXT(result)                         \
  return VO_SlotRoutine<slot>(vo_currentContext->dispatch) arguments;
// The table path of a fast stub is a table stub of its own, out of line and reached by a
// jump, so that the fast path keeps no frame for it.
#define VO_STUB_BODY_FAST(name, result, slot, arguments)                                 \
  if (FastVertexPath()) return VO_Routine<VO_Family::FAST, VO_CMD_##name>::fn arguments; \
  return TableStub##name arguments;
#define VO_STUB_BODY_DIRECT(name, result, slot, arguments) \
  VO_STUB_WITHOUT_CONTEXT(result)                          \
  return DirectRoutine<VO_CMD_##name>::fn arguments;
#define VO_STUB_BODY_NOOP(name, result, slot, arguments) \
  Ignore arguments;                                      \
  return result();

#define VO_TABLE_STUB_TABLE(name, result, parameters, arguments, slot)
#define VO_TABLE_STUB_DIRECT(name, result, parameters, arguments, slot)
#define VO_TABLE_STUB_NOOP(name, result, parameters, arguments, slot)
#define VO_TABLE_STUB_FAST(name, result, parameters, arguments, slot)         \
  [[gnu::noinline, gnu::cold]] result APIENTRY TableStub##name parameters { \
    VO_STUB_BODY_TABLE(name, result, slot, arguments)                       \
  }
#define VO_TABLE_STUB(name, result, parameters, arguments, kind, slot) \
  VO_TABLE_STUB_##kind(name, result, parameters, arguments, slot)
VO_GL_COMMANDS(VO_TABLE_STUB)
#undef VO_TABLE_STUB

#define VO_ENTRY_STUB(name, result, parameters, arguments, kind, slot) \
  result APIENTRY Stub##name parameters { VO_STUB_BODY_##kind(name, result, slot, arguments) }
VO_GL_COMMANDS(VO_ENTRY_STUB)
#undef VO_ENTRY_STUB

// A PROC carries no signature; the detour through void (*)() says the cast is meant.
template <typename Entry>
PROC AsProcEntry(Entry* stub) {
  return reinterpret_cast<PROC>(reinterpret_cast<void (*)()>(stub));
}

}  // namespace

#define VO_PROC_ENTRY(name, result, parameters, arguments, kind, slot) AsProcEntry(Stub##name),
const GLCLTPROCTABLE vo_glProcTable = {VO_GL_COMMAND_COUNT, {VO_GL_COMMANDS(VO_PROC_ENTRY)}};
#undef VO_PROC_ENTRY
