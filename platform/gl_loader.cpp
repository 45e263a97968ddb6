// Loader of the installable client driver over dlopen.
#include "gl_loader.h"

#include <dlfcn.h>

#include <map>
#include <mutex>
#include <thread>

#include "gl_current.h"

namespace platform {

constinit thread_local GlCurrent glCurrent;

namespace {

// A table the gl* functions may index: anything but 336 entries would be read past its end
// or leave commands without an entry.
bool Usable(const GLCLTPROCTABLE* table) {
  return table != nullptr && table->cEntries == kGlProcTableEntries;
}

// Handed to DrvSetContext: the driver replaces the calling thread's current table with it.
// The contexts current on some thread of the process, with the thread.
std::mutex currentLock;
// Guarded by currentLock. A thread sees only its own glCurrent, so DeleteContext needs this shared
// map to learn that a context is in use elsewhere.
std::map<DHGLRC, std::thread::id> currentOnThread;

void NoteCurrent(DHGLRC context, bool current) {
  std::lock_guard<std::mutex> hold(currentLock);
  if (current) {
    currentOnThread[context] = std::this_thread::get_id();
  } else {
    currentOnThread.erase(context);
  }
}

bool CurrentOnAnotherThread(DHGLRC context) {
  std::lock_guard<std::mutex> hold(currentLock);
  const auto found = currentOnThread.find(context);
  return found != currentOnThread.end() && found->second != std::this_thread::get_id();
}

void APIENTRY ReplaceProcTable(const GLCLTPROCTABLE* table) {
  // MakeCurrent clears glCurrent before DrvSetContext, so a call from inside that function is
  // ignored and the table it returns is the one installed. Later calls swap the table only for the
  // thread they run on.
  if (glCurrent.table != nullptr && Usable(table)) glCurrent.table = table;
}

}  // namespace

std::unique_ptr<GlDriver> GlDriver::Load(const std::string& path, std::string* error) {
  auto fail = [error](std::string why) {
    if (error != nullptr) *error = std::move(why);
    return nullptr;
  };
  // RTLD_NOW makes unresolved functions fail here instead of at their first call. From here on,
  // each failing path must close the library.
  void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) {
    const char* why = dlerror();
    return fail(why != nullptr ? why : path + ": cannot open");
  }
  auto initialize = reinterpret_cast<PFN_DllInitialize>(dlsym(library, "DllInitialize"));
  if (initialize == nullptr) {
    dlclose(library);
    return fail(path + ": no DllInitialize");
  }
  if (!initialize(library, DLL_PROCESS_ATTACH, nullptr)) {
    // As on the system: a refused attach is followed at once by the detach.
    initialize(library, DLL_PROCESS_DETACH, nullptr);
    dlclose(library);
    return fail(path + ": DllInitialize refused the process attach");
  }
  return std::unique_ptr<GlDriver>(new GlDriver(library, initialize));
}

GlDriver::GlDriver(void* library, PFN_DllInitialize initialize)
    : library_(library), initialize_(initialize) {
// An export the library lacks becomes null here and does not fail the load, so calls through drv_
// test the pointer first.
#define PLATFORM_DRV_RESOLVE(name, result, parameters) \
  drv_.name = reinterpret_cast<PFN_##name>(dlsym(library_, #name));
  PLATFORM_DRV_EXPORTS(PLATFORM_DRV_RESOLVE)
#undef PLATFORM_DRV_RESOLVE
}

GlDriver::~GlDriver() {
  // Only the destroying thread's state can be cleared here; other threads must already have let go
  // of this driver's contexts.
  if (glCurrent.driver == this) {
    NoteCurrent(glCurrent.context, false);
    glCurrent = GlCurrent{};
  }
  // The detach runs code inside the library, so it must come before dlclose.
  initialize_(library_, DLL_PROCESS_DETACH, nullptr);
  dlclose(library_);
}

void* GlDriver::Symbol(const char* name) const { return dlsym(library_, name); }

BOOL GlDriver::RunOnThread(const std::function<void()>& body) {
  BOOL attached = FALSE;
  // Attach, body and detach share the new thread. The body runs even when the attach is refused;
  // the caller learns of that only from the result. The join keeps the captured references valid.
  std::thread thread([&] {
    attached = initialize_(library_, DLL_THREAD_ATTACH, nullptr);
    body();
    initialize_(library_, DLL_THREAD_DETACH, nullptr);
  });
  thread.join();
  return attached;
}

BOOL GlDriver::MakeCurrent(HDC hdc, DHGLRC context) {
  const GlCurrent previous = glCurrent;
  // Clearing before anything can fail means every FALSE below leaves the thread with no current
  // context, not the previous one.
  glCurrent = GlCurrent{};
  if (previous.table != nullptr) {
    NoteCurrent(previous.context, false);
    // The old context may belong to another GlDriver, so it is released through the driver that
    // made it current.
    if (previous.driver->drv_.DrvReleaseContext != nullptr)
      previous.driver->drv_.DrvReleaseContext(previous.context);
  }
  if (context == 0) return TRUE;
  if (drv_.DrvSetContext == nullptr) return FALSE;

  const GLCLTPROCTABLE* table = drv_.DrvSetContext(hdc, context, ReplaceProcTable);
  if (table == nullptr) return FALSE;
  if (!Usable(table)) {
    // The driver already holds the context as set, so it is released before the failure is
    // reported.
    if (drv_.DrvReleaseContext != nullptr) drv_.DrvReleaseContext(context);
    return FALSE;
  }
  glCurrent = GlCurrent{table, context, hdc, this};
  NoteCurrent(context, true);
  return TRUE;
}

BOOL GlDriver::DeleteContext(DHGLRC context) {
  if (glCurrent.table != nullptr && glCurrent.context == context) {
    // A context current on this thread is released before it is deleted; one current on another
    // thread is refused and left intact.
    MakeCurrent(nullptr, 0);
  } else if (CurrentOnAnotherThread(context)) {
    return FALSE;
  }
  return drv_.DrvDeleteContext != nullptr ? drv_.DrvDeleteContext(context) : FALSE;
}

const GLCLTPROCTABLE* CurrentProcTable() { return glCurrent.table; }

DHGLRC CurrentContext() { return glCurrent.context; }

HDC CurrentDC() { return glCurrent.dc; }

}  // namespace platform
