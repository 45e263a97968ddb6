// The headless window model: dialogs built from templates, their controls, harness windows that
// keep what they are sent, and SendMessageA between them. Window handles lie in a reserved,
// inaccessible range (never a real pointer) and are never reused.
#include <sys/mman.h>

#include <algorithm>
#include <cstring>
#include <deque>
#include <map>
#include <mutex>
#include <utility>

#include "kernel32.h"
#include "resources.h"
#include "user32.h"

namespace platform::ui {
namespace {

// Keeps a table of windows without any display, so dialog code can run and be observed.
// CreateDialogParamA builds a dialog and its controls from a template and then calls its
// procedure; SendMessageA passes messages to that procedure, stores them for harness windows, or
// applies a few of them to controls. Message boxes and help calls are logged, and boxes take
// queued answers. All window state sits behind one recursive lock, held even while a dialog
// procedure runs.
enum class Kind : uint8_t { Harness, Dialog, CheckBox, GroupBox, StaticText, Bitmap };

// Windows refer to each other by handle, not pointer, so a link to a removed window is found
// missing instead of dangling.
struct Window {
  Kind kind;
  HWND parent;
  int id;
  std::string text{};
  bool checked = false;
  bool enabled = true;
  // Set only for dialogs; other kinds must not be called through it.
  DLGPROC proc = nullptr;
  LONG msgResult = 0;
  LONG user = 0;
  std::vector<HWND> children{};
  std::vector<SentMessage> received{};
};

constexpr uint32_t kHandleRangeBytes = 1u << 20;

struct Ui {
  // Recursive: a dialog procedure called from here calls back into the model.
  std::recursive_mutex lock;
  uint32_t rangeBase = 0;
  uint32_t nextHandle = 0;
  std::map<HWND, Window> windows;
  std::vector<MessageBoxCall> boxes;
  std::deque<int> answers;
  std::vector<HelpCall> help;

  Ui() {
    // With PROT_NONE, code that mistakes a handle for a pointer faults at once, and no other
    // mapping can take these addresses.
    void* range = mmap(nullptr, kHandleRangeBytes, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    // On failure the base stays 0 and Create refuses every window.
    if (range != MAP_FAILED) rangeBase = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(range));
  }

  HWND Create(Window window) {
    // Handles are 4 apart and never recycled, so the 1 MB range gives out 262143 in the life of
    // the process; after that creation returns null.
    if (rangeBase == 0 || nextHandle + 4 >= kHandleRangeBytes) return nullptr;
    // Advancing first makes the first handle base + 4, so the base itself is never one.
    nextHandle += 4;
    HWND hwnd = reinterpret_cast<HWND>(static_cast<uintptr_t>(rangeBase + nextHandle));
    // A null or unknown parent is accepted: the window is created but appears in no child list.
    if (Window* parent = Find(window.parent)) parent->children.push_back(hwnd);
    windows.emplace(hwnd, std::move(window));
    return hwnd;
  }

  Window* Find(HWND hwnd) {
    const auto it = windows.find(hwnd);
    return it == windows.end() ? nullptr : &it->second;
  }

  // Searches direct children only, in creation order, so when several controls share an id the
  // first one wins.
  Window* Control(HWND dialog, int id) {
    Window* d = Find(dialog);
    if (d == nullptr) return nullptr;
    for (HWND child : d->children) {
      Window* c = Find(child);
      if (c != nullptr && c->id == id) return c;
    }
    return nullptr;
  }

  void Remove(HWND hwnd) {
    Window* w = Find(hwnd);
    if (w == nullptr) return;
    // Copied because erasing the window destroys its list. The window is also unlinked from its
    // parent first, so child lists hold only live handles. Children removed afterwards no longer
    // find this parent and skip that step.
    const std::vector<HWND> children = w->children;
    if (Window* parent = Find(w->parent)) std::erase(parent->children, hwnd);
    windows.erase(hwnd);
    for (HWND child : children) Remove(child);
  }
};

// Allocated once and never deleted, so it is still usable while other static objects are being
// destroyed.
Ui& TheUi() {
  static Ui* ui = new Ui;
  return *ui;
}

Kind KindOf(DialogItemKind kind) {
  switch (kind) {
    case DialogItemKind::AutoCheckBox: return Kind::CheckBox;
    case DialogItemKind::GroupBox: return Kind::GroupBox;
    case DialogItemKind::StaticText: return Kind::StaticText;
    case DialogItemKind::Bitmap: return Kind::Bitmap;
  }
  // Reached only by a value outside the enumeration, which is treated as plain text.
  return Kind::StaticText;
}

// Copies text into a caller's buffer of `size` bytes, cut to fit with its NUL; the characters copied.
int CopyOut(const std::string& text, LPSTR buffer, int size) {
  if (buffer == nullptr || size <= 0) return 0;
  // One byte is kept for the NUL: "Hello" into 4 bytes writes "Hel" and returns 3, and a size of 1
  // writes only the NUL and returns 0.
  const int n = std::min(static_cast<int>(text.size()), size - 1);
  std::memcpy(buffer, text.data(), n);
  buffer[n] = '\0';
  return n;
}

}  // namespace

HWND CreateHarnessWindow() {
  Ui& ui = TheUi();
  std::lock_guard guard(ui.lock);
  return ui.Create(Window{.kind = Kind::Harness, .parent = nullptr, .id = 0});
}

// Returns a copy taken under the lock; later messages do not appear in it. An unknown handle gives
// an empty list.
std::vector<SentMessage> MessagesSentTo(HWND harnessWindow) {
  Ui& ui = TheUi();
  std::lock_guard guard(ui.lock);
  const Window* w = ui.Find(harnessWindow);
  return w != nullptr ? w->received : std::vector<SentMessage>{};
}

std::vector<MessageBoxCall> MessageBoxes() {
  Ui& ui = TheUi();
  std::lock_guard guard(ui.lock);
  return ui.boxes;
}

void AnswerNextMessageBox(int answer) {
  Ui& ui = TheUi();
  std::lock_guard guard(ui.lock);
  ui.answers.push_back(answer);
}

std::vector<HelpCall> HelpCalls() {
  Ui& ui = TheUi();
  std::lock_guard guard(ui.lock);
  return ui.help;
}

size_t LiveWindows() {
  Ui& ui = TheUi();
  std::lock_guard guard(ui.lock);
  return ui.windows.size();
}

// Drops the windows without sending WM_DESTROY. The handle counter is left alone, so handles from
// before the reset stay invalid and are not given to new windows.
void Reset() {
  Ui& ui = TheUi();
  std::lock_guard guard(ui.lock);
  ui.windows.clear();
  ui.boxes.clear();
  ui.answers.clear();
  ui.help.clear();
}

}  // namespace platform::ui

using platform::ui::Kind;
using platform::ui::TheUi;
using platform::ui::Window;

PLATFORM_API HWND WINAPI CreateDialogParamA(HINSTANCE instance, LPCSTR name, HWND parent,
                                            DLGPROC dialogProc, LPARAM initParam) {
  // Only integer resource ids are supported; a name given as a string is refused.
  if (!IS_INTRESOURCE(name) || dialogProc == nullptr) return nullptr;
  const DialogTemplate* t = platform::resources::FindDialog(instance, LOWORD(reinterpret_cast<uintptr_t>(name)));
  if (t == nullptr) return nullptr;
  auto& ui = TheUi();
  std::lock_guard guard(ui.lock);
  HWND dialog = ui.Create(Window{.kind = Kind::Dialog, .parent = parent, .id = 0, .proc = dialogProc});
  if (dialog == nullptr) return nullptr;
  for (const DialogItem& item : t->items) {
    if (ui.Create(Window{.kind = platform::ui::KindOf(item.kind), .parent = dialog, .id = item.id,
                         .text = item.text}) == nullptr) {
      // Running out of handles halfway removes the dialog and the controls made so far, before its
      // procedure has seen any message.
      ui.Remove(dialog);
      return nullptr;
    }
  }
  // Sent once all controls exist, so the procedure can set them up. Its return value is ignored.
  dialogProc(dialog, WM_INITDIALOG, 0, initParam);
  return dialog;
}

PLATFORM_API BOOL WINAPI DestroyWindow(HWND hwnd) {
  auto& ui = TheUi();
  std::lock_guard guard(ui.lock);
  Window* w = ui.Find(hwnd);
  if (w == nullptr) return FALSE;
  // Sent before removal, while the procedure can still read its controls. Only the window being
  // destroyed is told, not dialogs below it. The procedure may change the table, so w is not used
  // after this call.
  if (w->kind == Kind::Dialog) w->proc(hwnd, WM_DESTROY, 0, 0);
  ui.Remove(hwnd);
  return TRUE;
}

PLATFORM_API BOOL WINAPI IsWindow(HWND hwnd) {
  auto& ui = TheUi();
  std::lock_guard guard(ui.lock);
  return ui.Find(hwnd) != nullptr;
}

PLATFORM_API HWND WINAPI GetParent(HWND hwnd) {
  auto& ui = TheUi();
  std::lock_guard guard(ui.lock);
  const Window* w = ui.Find(hwnd);
  return w != nullptr ? w->parent : nullptr;
}

PLATFORM_API HWND WINAPI GetDlgItem(HWND dialog, int id) {
  auto& ui = TheUi();
  std::lock_guard guard(ui.lock);
  const Window* d = ui.Find(dialog);
  if (d == nullptr) return nullptr;
  for (HWND child : d->children) {
    // The lookup needs no null check, because removing a window also takes it out of its parent's
    // list.
    if (ui.Find(child)->id == id) return child;
  }
  return nullptr;
}

PLATFORM_API int WINAPI GetDlgCtrlID(HWND hwnd) {
  auto& ui = TheUi();
  std::lock_guard guard(ui.lock);
  const Window* w = ui.Find(hwnd);
  return w != nullptr ? w->id : 0;
}

PLATFORM_API LRESULT WINAPI SendMessageA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  auto& ui = TheUi();
  std::lock_guard guard(ui.lock);
  Window* w = ui.Find(hwnd);
  if (w == nullptr) return 0;
  switch (w->kind) {
    case Kind::Dialog:
      // The procedure's return value is the result as it stands; the DWL_MSGRESULT word is not
      // consulted.
      return w->proc(hwnd, message, wParam, lParam);
    case Kind::Harness:
      w->received.push_back({message, wParam, lParam});
      return 0;
    default:
      break;
  }
  // Meaningful only for the two text messages; the others never use it as a pointer.
  const auto text = reinterpret_cast<char*>(static_cast<uintptr_t>(lParam));
  switch (message) {
    case BM_GETCHECK:
      return w->checked ? BST_CHECKED : BST_UNCHECKED;
    case BM_SETCHECK:
      // Any state other than BST_CHECKED clears the box, and controls that are not check boxes
      // ignore the message.
      if (w->kind == Kind::CheckBox) w->checked = wParam == BST_CHECKED;
      return 0;
    case WM_SETTEXT:
      w->text = text != nullptr ? text : "";
      return TRUE;
    case WM_GETTEXT:
      return platform::ui::CopyOut(w->text, text, static_cast<int>(wParam));
    default:
      return 0;
  }
}

PLATFORM_API BOOL WINAPI CheckDlgButton(HWND dialog, int id, UINT check) {
  auto& ui = TheUi();
  std::lock_guard guard(ui.lock);
  Window* c = ui.Control(dialog, id);
  if (c == nullptr || c->kind != Kind::CheckBox) return FALSE;
  c->checked = check == BST_CHECKED;
  return TRUE;
}

// A missing control and one that is not a check box both read as unchecked.
PLATFORM_API UINT WINAPI IsDlgButtonChecked(HWND dialog, int id) {
  auto& ui = TheUi();
  std::lock_guard guard(ui.lock);
  const Window* c = ui.Control(dialog, id);
  return c != nullptr && c->checked ? BST_CHECKED : BST_UNCHECKED;
}

PLATFORM_API BOOL WINAPI EnableWindow(HWND hwnd, BOOL enable) {
  auto& ui = TheUi();
  std::lock_guard guard(ui.lock);
  Window* w = ui.Find(hwnd);
  if (w == nullptr) return FALSE;
  // The result describes the state before the call: disabling a new window returns FALSE, and
  // enabling it again returns TRUE.
  const bool wasDisabled = !w->enabled;
  w->enabled = enable != FALSE;
  return wasDisabled;
}

PLATFORM_API BOOL WINAPI IsWindowEnabled(HWND hwnd) {
  auto& ui = TheUi();
  std::lock_guard guard(ui.lock);
  const Window* w = ui.Find(hwnd);
  // Looks at the window's own flag only; a disabled parent does not count.
  return w != nullptr && w->enabled;
}

PLATFORM_API BOOL WINAPI SetDlgItemTextA(HWND dialog, int id, LPCSTR text) {
  auto& ui = TheUi();
  std::lock_guard guard(ui.lock);
  Window* c = ui.Control(dialog, id);
  if (c == nullptr) return FALSE;
  c->text = text != nullptr ? text : "";
  return TRUE;
}

PLATFORM_API UINT WINAPI GetDlgItemTextA(HWND dialog, int id, LPSTR buffer, int size) {
  auto& ui = TheUi();
  std::lock_guard guard(ui.lock);
  const Window* c = ui.Control(dialog, id);
  // A missing control still terminates the buffer: it reads as an empty string and returns 0.
  return platform::ui::CopyOut(c != nullptr ? c->text : "", buffer, size);
}

namespace {

// Gives the get and set calls one place that decides which words exist: two indexes, on dialogs
// only. Null covers everything else, including an unknown handle. The pointer is valid only while
// the caller holds the lock.
LONG* DialogWord(Window* w, int index) {
  if (w == nullptr || w->kind != Kind::Dialog) return nullptr;
  if (index == DWL_MSGRESULT) return &w->msgResult;
  if (index == DWL_USER) return &w->user;
  return nullptr;
}

}  // namespace

// Returns the previous value, which may itself be 0; failure also returns 0 but sets the last
// error. Success does not clear that error, so a caller who needs the difference must clear it
// beforehand.
PLATFORM_API LONG WINAPI SetWindowLongA(HWND hwnd, int index, LONG value) {
  auto& ui = TheUi();
  std::lock_guard guard(ui.lock);
  LONG* word = DialogWord(ui.Find(hwnd), index);
  if (word == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  return std::exchange(*word, value);
}

PLATFORM_API LONG WINAPI GetWindowLongA(HWND hwnd, int index) {
  auto& ui = TheUi();
  std::lock_guard guard(ui.lock);
  const LONG* word = DialogWord(ui.Find(hwnd), index);
  if (word == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  return *word;
}

PLATFORM_API int WINAPI MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
  auto& ui = TheUi();
  std::lock_guard guard(ui.lock);
  ui.boxes.push_back({owner, text != nullptr ? text : "", caption != nullptr ? caption : "", type});
  // Queued answers are used in order, one per box, and are not checked against the buttons the box
  // offers.
  if (!ui.answers.empty()) {
    const int answer = ui.answers.front();
    ui.answers.pop_front();
    return answer;
  }
  // The mask drops icon and default-button bits: MB_YESNO with a question icon is 0x24, masked to
  // 4, and answers IDNO. Other types get IDOK.
  return (type & MB_TYPEMASK) == MB_YESNO ? IDNO : IDOK;
}

// An unknown id gives an empty string and 0. No window state is touched, so the lock is not taken.
PLATFORM_API int WINAPI LoadStringA(HINSTANCE instance, UINT id, LPSTR buffer, int size) {
  const char* text = platform::resources::FindString(instance, id);
  return platform::ui::CopyOut(text != nullptr ? text : "", buffer, size);
}

PLATFORM_API BOOL WINAPI WinHelpA(HWND hwnd, LPCSTR helpFile, UINT command, uint32_t data) {
  auto& ui = TheUi();
  std::lock_guard guard(ui.lock);
  ui.help.push_back({hwnd, helpFile != nullptr ? helpFile : "", command, data});
  return TRUE;
}
