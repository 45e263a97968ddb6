// The component object model's contract as an in-process server sees it: result codes, class and
// interface identifiers, and the interface tables of IUnknown and IClassFactory. Interface
// methods take the object first and use the platform's calling convention.
#pragma once

#include <cstring>

#include "win32.h"

typedef int32_t HRESULT;

enum : HRESULT {
  S_OK = 0,
  S_FALSE = 1,
  E_NOINTERFACE = static_cast<HRESULT>(0x80004002),
  E_POINTER = static_cast<HRESULT>(0x80004003),
  E_FAIL = static_cast<HRESULT>(0x80004005),
  E_OUTOFMEMORY = static_cast<HRESULT>(0x8007000E),
  CLASS_E_NOAGGREGATION = static_cast<HRESULT>(0x80040110),
  CLASS_E_CLASSNOTAVAILABLE = static_cast<HRESULT>(0x80040111),
};

struct GUID {
  uint32_t Data1;
  uint16_t Data2;
  uint16_t Data3;
  uint8_t Data4[8];
};
static_assert(sizeof(GUID) == 16);
typedef GUID IID;
typedef GUID CLSID;
typedef const GUID& REFGUID;
typedef const IID& REFIID;
typedef const CLSID& REFCLSID;

inline bool IsEqualGUID(REFGUID a, REFGUID b) { return std::memcmp(&a, &b, sizeof(GUID)) == 0; }

// The system's interfaces share this tail: {xxxxxxxx-0000-0000-C000-000000000046}.
inline constexpr GUID SystemInterfaceId(uint32_t data1) {
  return GUID{data1, 0, 0, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
}
inline constexpr IID IID_IUnknown = SystemInterfaceId(0x00000000);
inline constexpr IID IID_IClassFactory = SystemInterfaceId(0x00000001);

struct IUnknown;
struct IUnknownVtbl {
  HRESULT(WINAPI* QueryInterface)(IUnknown* self, REFIID riid, void** ppv);
  ULONG(WINAPI* AddRef)(IUnknown* self);
  ULONG(WINAPI* Release)(IUnknown* self);
};
struct IUnknown {
  const IUnknownVtbl* lpVtbl;
};

struct IClassFactory;
struct IClassFactoryVtbl {
  HRESULT(WINAPI* QueryInterface)(IClassFactory* self, REFIID riid, void** ppv);
  ULONG(WINAPI* AddRef)(IClassFactory* self);
  ULONG(WINAPI* Release)(IClassFactory* self);
  HRESULT(WINAPI* CreateInstance)(IClassFactory* self, IUnknown* outer, REFIID riid, void** ppv);
  HRESULT(WINAPI* LockServer)(IClassFactory* self, BOOL lock);
};
struct IClassFactory {
  const IClassFactoryVtbl* lpVtbl;
};

// The exports of an in-process server.
typedef HRESULT(WINAPI* PFN_DllGetClassObject)(REFCLSID rclsid, REFIID riid, void** ppv);
typedef HRESULT(WINAPI* PFN_DllCanUnloadNow)();
