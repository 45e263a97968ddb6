// Loader of the installable client driver over dlopen.
#include "gl_loader.h"

#include <dlfcn.h>

#include <thread>

namespace platform {

std::unique_ptr<GlDriver> GlDriver::Load(const std::string& path, std::string* error) {
  auto fail = [error](std::string why) {
    if (error != nullptr) *error = std::move(why);
    return nullptr;
  };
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
#define PLATFORM_DRV_RESOLVE(name, result, parameters) \
  drv_.name = reinterpret_cast<PFN_##name>(dlsym(library_, #name));
  PLATFORM_DRV_EXPORTS(PLATFORM_DRV_RESOLVE)
#undef PLATFORM_DRV_RESOLVE
}

GlDriver::~GlDriver() {
  initialize_(library_, DLL_PROCESS_DETACH, nullptr);
  dlclose(library_);
}

void* GlDriver::Symbol(const char* name) const { return dlsym(library_, name); }

BOOL GlDriver::RunOnThread(const std::function<void()>& body) {
  BOOL attached = FALSE;
  std::thread thread([&] {
    attached = initialize_(library_, DLL_THREAD_ATTACH, nullptr);
    body();
    initialize_(library_, DLL_THREAD_DETACH, nullptr);
  });
  thread.join();
  return attached;
}

}  // namespace platform
