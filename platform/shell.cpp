// Property-sheet pages, the loader of extension modules and the headless property sheet.
#include "shell.h"

#include <dlfcn.h>

#include <map>
#include <mutex>
#include <utility>

#include "resources.h"

namespace platform::shell {
namespace {

// Owns property-sheet pages, loads extension modules and drives a page's dialog without a visible
// sheet. A page made by CreatePropertySheetPageA lives in this map until DestroyPropertySheetPage
// removes it. PropertySheet collects page handles through AddPageCallback, turns one into a dialog
// with Show, sends it the messages a user's actions would cause, and destroys dialog and pages in
// Close. The mutex guards the map and the failure flag, not the records that PageRecord hands out.
struct Pages {
  std::mutex lock;
  std::map<HPROPSHEETPAGE, std::unique_ptr<PROPSHEETPAGEA>> live;
  bool failNext = false;
};

Pages& ThePages() {
  static Pages pages;
  return pages;
}

}  // namespace

// The pointer stays good only until the page is destroyed, since the lock is released on return.
// An unknown or destroyed handle gives null.
const PROPSHEETPAGEA* PageRecord(HPROPSHEETPAGE page) {
  Pages& p = ThePages();
  std::lock_guard guard(p.lock);
  const auto it = p.live.find(page);
  return it == p.live.end() ? nullptr : it->second.get();
}

size_t LivePages() {
  Pages& p = ThePages();
  std::lock_guard guard(p.lock);
  return p.live.size();
}

// Arms a single failure, which the next otherwise valid creation uses up.
void FailNextPageCreation() {
  Pages& p = ThePages();
  std::lock_guard guard(p.lock);
  p.failNext = true;
}

// Either returns a module whose DllMain accepted the attach, or undoes the steps taken, fills in
// error if given, and returns null. The dlopen handle doubles as the HINSTANCE under which
// resources are registered.
std::unique_ptr<ExtensionModule> ExtensionModule::Load(const std::string& path, std::string* error) {
  auto fail = [error](std::string why) {
    if (error != nullptr) *error = std::move(why);
    return nullptr;
  };
  void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) {
    // dlerror may return null, and building a string from null is undefined, hence the fallback
    // text.
    const char* why = dlerror();
    return fail(why != nullptr ? why : path + ": cannot open");
  }
  auto main = reinterpret_cast<PFN_DllMain>(dlsym(library, "DllMain"));
  auto get = reinterpret_cast<PFN_DllGetClassObject>(dlsym(library, "DllGetClassObject"));
  auto can = reinterpret_cast<PFN_DllCanUnloadNow>(dlsym(library, "DllCanUnloadNow"));
  if (main == nullptr || get == nullptr || can == nullptr) {
    dlclose(library);
    return fail(path + ": lacks DllMain, DllGetClassObject or DllCanUnloadNow");
  }
  // Registered before DllMain runs, so the module can already look up its resources during the
  // attach. A module without ModuleResources registers null, which lookups treat as having no
  // resources.
  resources::Register(library, static_cast<const ResourceSection*>(dlsym(library, "ModuleResources")));
  if (!main(library, DLL_PROCESS_ATTACH, nullptr)) {
    // Windows also sends a detach after a refused attach, giving the module a chance to release
    // what it had set up.
    main(library, DLL_PROCESS_DETACH, nullptr);
    resources::Unregister(library);
    dlclose(library);
    return fail(path + ": DllMain refused the process attach");
  }
  return std::unique_ptr<ExtensionModule>(new ExtensionModule(library, main, get, can));
}

ExtensionModule::ExtensionModule(void* library, PFN_DllMain main, PFN_DllGetClassObject get,
                                 PFN_DllCanUnloadNow can)
    : library_(library), main_(main), getClassObject_(get), canUnloadNow_(can) {}

// The order matters: DllMain runs while its code is loaded and its resources can still be found,
// and the section is unregistered before dlclose unmaps the memory it lies in.
ExtensionModule::~ExtensionModule() {
  main_(library_, DLL_PROCESS_DETACH, nullptr);
  resources::Unregister(library_);
  dlclose(library_);
}

PropertySheet::PropertySheet() : frame_(ui::CreateHarnessWindow()) {}

PropertySheet::~PropertySheet() {
  Close();
  DestroyWindow(frame_);
}

BOOL WINAPI PropertySheet::AddPageCallback(HPROPSHEETPAGE page, LPARAM sheet) {
  auto* self = reinterpret_cast<PropertySheet*>(static_cast<uintptr_t>(sheet));
  // A refusal is used up by one call. The refused page does not enter pages_, so Close will not
  // destroy it and it remains the caller's to release.
  if (self->refuseNext_) {
    self->refuseNext_ = false;
    return FALSE;
  }
  self->pages_.push_back(page);
  return TRUE;
}

HWND PropertySheet::Show(size_t index) {
  // One dialog at a time: a second Show returns null until Close, which also empties the page
  // list.
  if (index >= pages_.size() || dialog_ != nullptr) return nullptr;
  const PROPSHEETPAGEA* record = PageRecord(pages_[index]);
  if (record == nullptr) return nullptr;
  // The dialog procedure receives the sheet's stored page record as its creation parameter, not
  // the structure the extension originally passed in. That record must therefore outlive the
  // dialog.
  dialog_ = CreateDialogParamA(record->hInstance, record->pszTemplate, frame_, record->pfnDlgProc,
                               static_cast<LPARAM>(reinterpret_cast<uintptr_t>(record)));
  return dialog_;
}

bool PropertySheet::Click(int id, BOOL* handled) {
  HWND control = GetDlgItem(dialog_, id);
  if (control == nullptr || !IsWindowEnabled(control)) return false;
  // The check state flips before WM_COMMAND goes out, because a handler reads the new state from
  // the control. A checked box is thus already unchecked when its BN_CLICKED arrives.
  const UINT now = IsDlgButtonChecked(dialog_, id) == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED;
  SendMessageA(control, BM_SETCHECK, now, 0);
  const BOOL result = static_cast<BOOL>(SendMessageA(dialog_, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), BN_CLICKED),
                                                     static_cast<LPARAM>(reinterpret_cast<uintptr_t>(control))));
  if (handled != nullptr) *handled = result;
  return true;
}

// The page's verdict is not the SendMessageA result, which only tells whether the message was
// handled; it is what the dialog procedure stored in DWL_MSGRESULT.
LONG PropertySheet::Apply(BOOL* handled) {
  NMHDR header{frame_, 0, PSN_APPLY};
  const BOOL result = static_cast<BOOL>(
      SendMessageA(dialog_, WM_NOTIFY, 0, static_cast<LPARAM>(reinterpret_cast<uintptr_t>(&header))));
  if (handled != nullptr) *handled = result;
  return GetWindowLongA(dialog_, DWL_MSGRESULT);
}

BOOL PropertySheet::Help(int id, int contextType, DWORD contextId) {
  HELPINFO info{sizeof(HELPINFO), contextType, id, GetDlgItem(dialog_, id), contextId, {0, 0}};
  return static_cast<BOOL>(
      SendMessageA(dialog_, WM_HELP, 0, static_cast<LPARAM>(reinterpret_cast<uintptr_t>(&info))));
}

BOOL PropertySheet::ContextMenu(HWND target) {
  return static_cast<BOOL>(
      SendMessageA(dialog_, WM_CONTEXTMENU, static_cast<WPARAM>(reinterpret_cast<uintptr_t>(target)), 0));
}

// The dialog goes first because it was given a pointer to a page record that the loop then frees.
// A repeated call finds no dialog and no pages, so the destructor can call it again; frame_ stays
// until the destructor.
void PropertySheet::Close() {
  if (dialog_ != nullptr) DestroyWindow(dialog_);
  dialog_ = nullptr;
  for (HPROPSHEETPAGE page : pages_) DestroyPropertySheetPage(page);
  pages_.clear();
}

// PSM_CHANGED carries the page's window in wParam, so the list tells which page reported each
// change.
std::vector<WPARAM> PropertySheet::ChangedNotices() const {
  std::vector<WPARAM> notices;
  for (const ui::SentMessage& m : ui::MessagesSentTo(frame_)) {
    if (m.message == PSM_CHANGED) notices.push_back(m.wParam);
  }
  return notices;
}

}  // namespace platform::shell

using platform::shell::ThePages;

PLATFORM_API HPROPSHEETPAGE WINAPI CreatePropertySheetPageA(const PROPSHEETPAGEA* page) {
  auto& p = ThePages();
  std::lock_guard guard(p.lock);
  // The flag is tested last, so a call with a null page or wrong dwSize fails on its own account
  // and leaves an armed failure for the next valid call.
  if (page == nullptr || page->dwSize != sizeof(PROPSHEETPAGEA) || std::exchange(p.failNext, false)) {
    return nullptr;
  }
  auto copy = std::make_unique<PROPSHEETPAGEA>(*page);
  // The handle is the address of the private copy, taken before the move; moving the unique_ptr
  // does not move the record.
  auto handle = reinterpret_cast<HPROPSHEETPAGE>(copy.get());
  p.live.emplace(handle, std::move(copy));
  return handle;
}

PLATFORM_API BOOL WINAPI DestroyPropertySheetPage(HPROPSHEETPAGE page) {
  // The record leaves the map under the lock but is kept here, so the callback can still read it
  // and may call other page functions without deadlocking on the mutex. A second destroy of the
  // same handle returns FALSE and does not repeat the callback.
  std::unique_ptr<PROPSHEETPAGEA> record;
  {
    auto& p = ThePages();
    std::lock_guard guard(p.lock);
    const auto it = p.live.find(page);
    if (it == p.live.end()) return FALSE;
    record = std::move(it->second);
    p.live.erase(it);
  }
  if ((record->dwFlags & PSP_USECALLBACK) != 0 && record->pfnCallback != nullptr) {
    record->pfnCallback(nullptr, PSPCB_RELEASE, record.get());
  }
  return TRUE;
}
