// The shell's side of a property-sheet extension: the page record and the page-adding callback,
// IShellPropSheetExt, and the property-sheet messages and notifications. The harness plays the
// shell: it loads an extension module, asks it for pages and shows them in a headless sheet.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "com.h"
#include "user32.h"

struct PROPSHEETPAGE_HANDLE;
typedef PROPSHEETPAGE_HANDLE* HPROPSHEETPAGE;

struct PROPSHEETPAGEA;
typedef UINT(WINAPI* LPFNPSPCALLBACKA)(HWND hwnd, UINT message, PROPSHEETPAGEA* page);

struct PROPSHEETPAGEA {
  DWORD dwSize;
  DWORD dwFlags;
  HINSTANCE hInstance;
  LPCSTR pszTemplate;
  HICON hIcon;
  LPCSTR pszTitle;
  DLGPROC pfnDlgProc;
  LPARAM lParam;
  LPFNPSPCALLBACKA pfnCallback;
  UINT* pcRefParent;
};
static_assert(sizeof(PROPSHEETPAGEA) == 40);

enum : DWORD {
  PSP_USETITLE = 0x0008,
  PSP_USECALLBACK = 0x0080,
};
// pfnCallback messages: the page is being destroyed (once, whether or not it was shown).
enum : UINT { PSPCB_RELEASE = 1 };

typedef BOOL(WINAPI* LPFNADDPROPSHEETPAGE)(HPROPSHEETPAGE page, LPARAM lParam);

// Sent by a page to its sheet: the page has changes to apply.
enum : UINT { PSM_CHANGED = WM_USER + 104 };
// WM_NOTIFY codes of a sheet to its pages, and the results a page leaves in DWL_MSGRESULT.
enum : UINT { PSN_APPLY = static_cast<UINT>(-202) };
enum : LONG { PSNRET_NOERROR = 0, PSNRET_INVALID_NOCHANGEPAGE = 2 };

inline constexpr IID IID_IShellExtInit = SystemInterfaceId(0x000214E8);
inline constexpr IID IID_IShellPropSheetExt = SystemInterfaceId(0x000214E9);

struct IShellPropSheetExt;
struct IShellPropSheetExtVtbl {
  HRESULT(WINAPI* QueryInterface)(IShellPropSheetExt* self, REFIID riid, void** ppv);
  ULONG(WINAPI* AddRef)(IShellPropSheetExt* self);
  ULONG(WINAPI* Release)(IShellPropSheetExt* self);
  HRESULT(WINAPI* AddPages)(IShellPropSheetExt* self, LPFNADDPROPSHEETPAGE addPage, LPARAM lParam);
  HRESULT(WINAPI* ReplacePage)(IShellPropSheetExt* self, UINT pageId,
                               LPFNADDPROPSHEETPAGE replaceWith, LPARAM lParam);
};
struct IShellPropSheetExt {
  const IShellPropSheetExtVtbl* lpVtbl;
};

// A copy of the record; NULL when the record's size is not 40 or the harness makes it fail.
PLATFORM_API HPROPSHEETPAGE WINAPI CreatePropertySheetPageA(const PROPSHEETPAGEA* page);
// Releases the page (its PSPCB_RELEASE callback runs); FALSE for an unknown handle.
PLATFORM_API BOOL WINAPI DestroyPropertySheetPage(HPROPSHEETPAGE page);

namespace platform::shell {

// The page record behind a handle, or null.
PLATFORM_EXPORT const PROPSHEETPAGEA* PageRecord(HPROPSHEETPAGE page);
PLATFORM_EXPORT size_t LivePages();
// The next CreatePropertySheetPageA call fails.
PLATFORM_EXPORT void FailNextPageCreation();

// An in-process server loaded as the system loads one: dlopen, its DllMain with the process
// attach, its resource section; unloaded (detach, dlclose) when destroyed.
class ExtensionModule {
 public:
  // Null, with the reason in *error, when the module cannot be loaded or lacks an export.
  static std::unique_ptr<ExtensionModule> Load(const std::string& path, std::string* error = nullptr);
  ~ExtensionModule();
  ExtensionModule(const ExtensionModule&) = delete;
  ExtensionModule& operator=(const ExtensionModule&) = delete;

  HINSTANCE instance() const { return library_; }
  HRESULT GetClassObject(REFCLSID clsid, REFIID riid, void** ppv) const { return getClassObject_(clsid, riid, ppv); }
  HRESULT CanUnloadNow() const { return canUnloadNow_(); }

 private:
  typedef BOOL(WINAPI* PFN_DllMain)(HINSTANCE, DWORD, void*);
  ExtensionModule(void* library, PFN_DllMain main, PFN_DllGetClassObject get, PFN_DllCanUnloadNow can);
  void* library_;
  PFN_DllMain main_;
  PFN_DllGetClassObject getClassObject_;
  PFN_DllCanUnloadNow canUnloadNow_;
};

// A headless property sheet: collects the pages an extension adds, shows one as a dialog inside
// a frame window of its own, and plays the user on it. Closing (or destroying the sheet) destroys
// the dialog and releases every page.
class PropertySheet {
 public:
  PropertySheet();
  ~PropertySheet();
  PropertySheet(const PropertySheet&) = delete;
  PropertySheet& operator=(const PropertySheet&) = delete;

  // The callback and its lParam to hand to AddPages.
  static BOOL WINAPI AddPageCallback(HPROPSHEETPAGE page, LPARAM sheet);
  LPARAM CallbackParam() { return static_cast<LPARAM>(reinterpret_cast<uintptr_t>(this)); }
  // What the callback answers next (TRUE by default).
  void RefuseNextPage() { refuseNext_ = true; }
  const std::vector<HPROPSHEETPAGE>& pages() const { return pages_; }

  // Creates the dialog of page `index` from its template (WM_INITDIALOG with the page record);
  // the dialog, or null when the template does not exist.
  HWND Show(size_t index = 0);
  HWND frame() const { return frame_; }
  HWND page() const { return dialog_; }

  // A user's click on a check box: refused (false) when the control is missing or disabled;
  // otherwise toggles it and sends WM_COMMAND (id, BN_CLICKED); the procedure's answer in *handled.
  bool Click(int id, BOOL* handled = nullptr);
  // The sheet's Apply: WM_NOTIFY PSN_APPLY; returns the page's DWL_MSGRESULT, the procedure's
  // answer in *handled.
  LONG Apply(BOOL* handled = nullptr);
  // F1 on a control (HELPINFO_WINDOW) or a menu item; the procedure's answer.
  BOOL Help(int id, int contextType = HELPINFO_WINDOW, DWORD contextId = 0);
  // A right click on a window of the page (the page itself or a control).
  BOOL ContextMenu(HWND target);
  // Destroys the shown dialog and releases every page.
  void Close();
  // PSM_CHANGED messages the page sent to the sheet, with their wParam.
  std::vector<WPARAM> ChangedNotices() const;

 private:
  HWND frame_;
  HWND dialog_ = nullptr;
  bool refuseNext_ = false;
  std::vector<HPROPSHEETPAGE> pages_;
};

}  // namespace platform::shell
