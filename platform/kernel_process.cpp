// Processes: the current one, attaching to another, creation and exit with the routines drivers
// register to hear of them.
#include <algorithm>

#include "kernel_state.h"

namespace {

// The limit holds for routines registered at one time; removing one frees its place for another.
constexpr size_t kMaxNotifyRoutines = 8;

HANDLE AsHandle(uint32_t id) { return reinterpret_cast<HANDLE>(static_cast<uintptr_t>(id)); }

}  // namespace

namespace platform::kernel {
namespace detail {

KPROCESS* FindProcess(uint32_t id) {
  for (auto& p : GetState().processes) {
    if (p->id == id) return p.get();
  }
  return nullptr;
}

}  // namespace detail

namespace {

using detail::GetState;

// Because the loop walks the copy, a routine registered during the round is first called at the
// next event, and one removed during it is still called this time.
void Notify(uint32_t parent, uint32_t process, bool create) {
  // A routine may remove itself while it runs.
  const auto routines = GetState().notifyRoutines;
  for (PCREATE_PROCESS_NOTIFY_ROUTINE routine : routines) {
    routine(AsHandle(parent), AsHandle(process), create ? TRUE : FALSE);
  }
}

}  // namespace

uint32_t CreateProcess() {
  auto& s = GetState();
  // Exited processes stay in the list, so the last entry holds the highest id and one more is
  // unused. The list always has an entry, because a fresh state starts with the system process.
  const uint32_t id = s.processes.back()->id + 1;
  s.processes.push_back(std::make_unique<KPROCESS>(KPROCESS{id, true}));
  // The process is already listed as alive here, so a routine can look it up or attach to it. The
  // creator stays current throughout.
  Notify(s.current->id, id, true);
  return id;
}

uint32_t CurrentProcess() { return GetState().current->id; }

// A refused id leaves the current process as it was.
bool SetCurrentProcess(uint32_t process) {
  KPROCESS* p = detail::FindProcess(process);
  if (p == nullptr || !p->alive) return false;
  GetState().current = p;
  return true;
}

bool ExitProcess(uint32_t process) {
  auto& s = GetState();
  KPROCESS* p = detail::FindProcess(process);
  // The system process cannot exit, since it is what becomes current when the current process goes
  // away.
  if (p == nullptr || !p->alive || process == kSystemProcess) return false;
  KPROCESS* previous = s.current;
  // The routines run with the exiting process current and still alive, so they can clean up their
  // views in it before the sweep below.
  s.current = p;
  Notify(kSystemProcess, process, false);
  // The system takes down what is still mapped. Locked pages must have been unmapped by then.
  auto& views = s.views;
  for (auto it = views.begin(); it != views.end();) {
    if (it->view.process != process) {
      ++it;
      continue;
    }
    if (it->view.kind == ViewKind::LockedPages) {
      detail::RecordViolation("process exited with locked pages mapped", it->view.address);
    }
    detail::UnmapView(*it);
    // The erase hands back the next view, so the loop advances by itself only where a view is
    // kept.
    it = views.erase(it);
  }
  p->alive = false;
  // A process that ended itself cannot stay current; the system process, first in the list, takes
  // over.
  s.current = previous == p ? s.processes.front().get() : previous;
  return true;
}

// If the process is refused, the scope records a violation and runs on in the caller's process.
ScopedProcess::ScopedProcess(uint32_t process) : previous_(CurrentProcess()) {
  if (!SetCurrentProcess(process)) detail::RecordViolation("no such process to run in", process);
}

ScopedProcess::~ScopedProcess() { SetCurrentProcess(previous_); }

}  // namespace platform::kernel

using platform::kernel::detail::GetState;

NTSTATUS APIENTRY PsSetCreateProcessNotifyRoutine(PCREATE_PROCESS_NOTIFY_ROUTINE routine,
                                                  BOOLEAN remove) {
  auto& routines = GetState().notifyRoutines;
  const auto it = std::find(routines.begin(), routines.end(), routine);
  if (remove) {
    if (it == routines.end()) return STATUS_INVALID_PARAMETER;
    routines.erase(it);
    return STATUS_SUCCESS;
  }
  // Registering the same routine twice is refused, so one removal is enough to end its calls.
  if (routine == nullptr || it != routines.end() || routines.size() >= kMaxNotifyRoutines) {
    return STATUS_INVALID_PARAMETER;
  }
  routines.push_back(routine);
  return STATUS_SUCCESS;
}

HANDLE APIENTRY PsGetCurrentProcessId() { return AsHandle(GetState().current->id); }

PEPROCESS APIENTRY PsGetCurrentProcess() { return GetState().current; }

void APIENTRY KeAttachProcess(PEPROCESS process) {
  auto& s = GetState();
  // There is one slot for the process to return to, so attaches do not nest: a second one would
  // overwrite it.
  if (s.attachedFrom != nullptr) {
    platform::kernel::detail::RecordViolation("attach while attached", process ? process->id : 0);
    return;
  }
  if (process == nullptr || !process->alive) {
    platform::kernel::detail::RecordViolation("attach to a process that has exited",
                                              process ? process->id : 0);
    return;
  }
  s.attachedFrom = s.current;
  s.current = process;
}

void APIENTRY KeDetachProcess() {
  auto& s = GetState();
  if (s.attachedFrom == nullptr) {
    platform::kernel::detail::RecordViolation("detach without an attach", 0);
    return;
  }
  s.current = s.attachedFrom;
  s.attachedFrom = nullptr;
}
