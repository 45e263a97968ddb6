/*
 * Hands out settings page extensions through a COM class factory written as a plain struct with a
 * function table. A factory starts at reference count 0, so whoever makes it must call AddRef
 * before passing it on, and the Release that brings the count back to 0 frees it. An extension
 * handed out raises objectCount, and ObjectReleased, given to it as its callback, lowers the count
 * again.
 */
#include "class_factory.h"

#include <new>

#include "kernel32.h"
#include "module.h"
#include "page_extension.h"
#include "shell.h"

namespace {

struct SettingsClassFactory {
  IClassFactory iface;  // first: the object's address is its interface's
  LONG refCount;
};

SettingsClassFactory* Self(IClassFactory* iface) { return reinterpret_cast<SettingsClassFactory*>(iface); }

HRESULT WINAPI FactoryQueryInterface(IClassFactory* self, REFIID riid, void** ppv) {
  if (ppv == nullptr) return E_POINTER;
  if (IsEqualGUID(riid, IID_IUnknown) || IsEqualGUID(riid, IID_IClassFactory)) {
    *ppv = self;
    self->lpVtbl->AddRef(self);
    return S_OK;
  }
  *ppv = nullptr;
  return E_NOINTERFACE;
}

ULONG WINAPI FactoryAddRef(IClassFactory* self) { return ++Self(self)->refCount; }

ULONG WINAPI FactoryRelease(IClassFactory* self) {
  // The count is copied out because the object is gone once LocalFree has run.
  const LONG count = --Self(self)->refCount;
  if (count == 0) LocalFree(Self(self));
  return count;
}

void WINAPI ObjectReleased() { --objectCount; }

HRESULT WINAPI FactoryCreateInstance(IClassFactory*, IUnknown* outer, REFIID riid, void** ppv) {
  if (ppv == nullptr) return E_POINTER;
  *ppv = nullptr;
  if (outer != nullptr) return CLASS_E_NOAGGREGATION;
  if (!IsEqualGUID(riid, IID_IShellPropSheetExt)) return E_NOINTERFACE;
  IShellPropSheetExt* extension = NewSettingsPageExtension(ObjectReleased);
  if (extension == nullptr) return E_OUTOFMEMORY;
  // This takes the caller's reference, from 0 to 1. On failure the count is still 0, so the
  // extension is freed directly, without running ObjectReleased for an object that was not
  // counted.
  const HRESULT result = extension->lpVtbl->QueryInterface(extension, riid, ppv);
  if (result == S_OK) {
    ++objectCount;
  } else {
    DestroySettingsPageExtension(extension);
  }
  return result;
}

HRESULT WINAPI FactoryLockServer(IClassFactory*, BOOL lock) {
  lockCount += lock ? 1 : -1;
  return S_OK;
}

constexpr IClassFactoryVtbl kFactoryInterface = {
    FactoryQueryInterface, FactoryAddRef, FactoryRelease, FactoryCreateInstance, FactoryLockServer,
};

}  // namespace

IClassFactory* NewSettingsClassFactory() {
  void* memory = LocalAlloc(LPTR, sizeof(SettingsClassFactory));
  if (memory == nullptr) return nullptr;
  auto* factory = new (memory) SettingsClassFactory{{&kFactoryInterface}, 0};
  return &factory->iface;
}
