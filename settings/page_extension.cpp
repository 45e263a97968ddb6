/*
 * Adds the settings page to a property sheet when the shell asks for it. ExtensionAddPages builds
 * a PageState holding the board's record and the loaded settings, and passes it to the dialog
 * through the page's lParam. From the moment the page handle exists the page owns that state, and
 * PageCallback frees it at release, so a page may outlive the extension that added it. The
 * extension itself starts at reference count 0, like the factory that makes it.
 */
#include "page_extension.h"

#include <new>

#include "control_ids.h"
#include "find_miniport.h"
#include "kernel32.h"
#include "module.h"
#include "settings_dialog.h"
#include "settings_record.h"

namespace {

struct SettingsPageExtension {
  IShellPropSheetExt iface;  // first: the object's address is its interface's
  LONG refCount;
  IUnknown* outer;  // always null: aggregation is refused
  ObjectReleasedCallback released;
};

SettingsPageExtension* Self(IShellPropSheetExt* iface) { return reinterpret_cast<SettingsPageExtension*>(iface); }

constexpr char kPageTitle[] = "Kavrix (tm) Settings";

HRESULT WINAPI ExtensionQueryInterface(IShellPropSheetExt* self, REFIID riid, void** ppv) {
  if (ppv == nullptr) return E_POINTER;
  if (IsEqualGUID(riid, IID_IShellPropSheetExt) || IsEqualGUID(riid, IID_IUnknown)) {
    *ppv = self;
    self->lpVtbl->AddRef(self);
    return S_OK;
  }
  *ppv = nullptr;
  return E_NOINTERFACE;
}

ULONG WINAPI ExtensionAddRef(IShellPropSheetExt* self) { return ++Self(self)->refCount; }

ULONG WINAPI ExtensionRelease(IShellPropSheetExt* self) {
  const LONG count = --Self(self)->refCount;
  if (count == 0) {
    // The callback pointer lives in the object, so it is called before the memory goes.
    Self(self)->released();
    DestroySettingsPageExtension(self);
  }
  return count;
}

void FreePageState(PageState* state) {
  CloseSettingsKey(state->settings);
  LocalFree(state);
}

// The page goes (shown or not): its key and state go with it.
UINT WINAPI PageCallback(HWND, UINT message, PROPSHEETPAGEA* page) {
  // The return value matters for the creation message, where 0 would stop the dialog from being
  // made.
  if (message == PSPCB_RELEASE) FreePageState(reinterpret_cast<PageState*>(static_cast<uintptr_t>(page->lParam)));
  return 1;
}

HRESULT WINAPI ExtensionAddPages(IShellPropSheetExt*, LPFNADDPROPSHEETPAGE addPage, LPARAM lParam) {
  if (addPage == nullptr) return E_POINTER;
  auto* state = static_cast<PageState*>(LocalAlloc(LPTR, sizeof(PageState)));
  if (state == nullptr) return E_OUTOFMEMORY;
  // FreePageState closes any key that is not null, so the record is reset before the first step
  // that can fail.
  ClearSettings(state->settings);
  if (!FindMiniport(state->board) || !LoadSettings(state->settings)) {
    FreePageState(state);
    return E_FAIL;
  }
  // Only the low byte of the revision decides: 0x0101 and 0x0001 both pick the first-bridge
  // template, 2 picks the other.
  const WORD dialog = (state->board.bridgeRevision & 0xFF) == 1 ? IDD_SETTINGS_FIRST_BRIDGE : IDD_SETTINGS;
  const PROPSHEETPAGEA page = {
      .dwSize = sizeof(PROPSHEETPAGEA),
      .dwFlags = PSP_USETITLE | PSP_USECALLBACK,
      .hInstance = moduleInstance,
      .pszTemplate = MAKEINTRESOURCEA(dialog),
      .hIcon = nullptr,
      .pszTitle = kPageTitle,
      .pfnDlgProc = SettingsDialogProc,
      .lParam = static_cast<LPARAM>(reinterpret_cast<uintptr_t>(state)),
      .pfnCallback = PageCallback,
      .pcRefParent = nullptr,
  };
  HPROPSHEETPAGE handle = CreatePropertySheetPageA(&page);
  // No page came into being, so the state is freed by hand here. After this point that would free
  // it twice, since destroying the page already does it.
  if (handle == nullptr) {
    FreePageState(state);
    return E_OUTOFMEMORY;
  }
  if (addPage(handle, lParam)) return S_OK;
  DestroyPropertySheetPage(handle);  // frees the state through the callback
  return E_FAIL;
}

HRESULT WINAPI ExtensionReplacePage(IShellPropSheetExt*, UINT, LPFNADDPROPSHEETPAGE, LPARAM) { return S_OK; }

constexpr IShellPropSheetExtVtbl kExtensionInterface = {
    ExtensionQueryInterface, ExtensionAddRef, ExtensionRelease, ExtensionAddPages, ExtensionReplacePage,
};

}  // namespace

IShellPropSheetExt* NewSettingsPageExtension(ObjectReleasedCallback released) {
  void* memory = LocalAlloc(LPTR, sizeof(SettingsPageExtension));
  if (memory == nullptr) return nullptr;
  auto* extension = new (memory) SettingsPageExtension{{&kExtensionInterface}, 0, nullptr, released};
  return &extension->iface;
}

void DestroySettingsPageExtension(IShellPropSheetExt* extension) { LocalFree(Self(extension)); }
