// The module's entry point and the two exports of an in-process server.
#include "class_factory.h"
#include "module.h"
#include "kernel32.h"
#include "settings_class.h"

HINSTANCE moduleInstance = nullptr;
LONG objectCount = 0;
LONG lockCount = 0;

SETTINGS_EXPORT BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, void*) {
  if (reason == DLL_PROCESS_ATTACH) {
    moduleInstance = instance;
    DisableThreadLibraryCalls(instance);
  }
  return TRUE;
}

// S_OK lets COM unload the module. A live factory raises neither count, so a client that keeps
// only a factory holds the module through LockServer.
SETTINGS_EXPORT HRESULT WINAPI DllCanUnloadNow() {
  return objectCount != 0 || lockCount != 0 ? S_FALSE : S_OK;
}

SETTINGS_EXPORT HRESULT WINAPI DllGetClassObject(REFCLSID rclsid, REFIID riid, void** ppv) {
  if (ppv == nullptr) return E_POINTER;
  *ppv = nullptr;
  if (!IsEqualGUID(rclsid, CLSID_KavrixSettingsPage)) return CLASS_E_CLASSNOTAVAILABLE;
  if (!IsEqualGUID(riid, IID_IUnknown) && !IsEqualGUID(riid, IID_IClassFactory)) return E_NOINTERFACE;
  IClassFactory* factory = NewSettingsClassFactory();
  if (factory == nullptr) return E_OUTOFMEMORY;
  *ppv = factory;
  // The factory arrives with count 0. This reference belongs to the caller, whose last Release
  // frees the factory.
  factory->lpVtbl->AddRef(factory);
  return S_OK;
}
