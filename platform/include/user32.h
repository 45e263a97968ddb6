// Windows, dialogs and controls of the stand-in platform, headless: a window is a record (kind,
// id, text, check and enable state, parent, dialog procedure, the two dialog words), messages are
// calls, and the harness reads every state back through the same functions a program uses. Dialogs
// are built from the dialog templates in a module's resources (resources.h). Message boxes are
// answered by the harness; help and restart requests are recorded and never acted on.
#pragma once

#include <string>
#include <vector>

#include "win32.h"

typedef uint32_t WPARAM;
typedef int32_t LPARAM;
typedef int32_t LRESULT;
typedef void* HICON;

typedef BOOL(WINAPI* DLGPROC)(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

inline constexpr WORD LOWORD(DWORD value) { return static_cast<WORD>(value & 0xFFFF); }
inline constexpr WORD HIWORD(DWORD value) { return static_cast<WORD>(value >> 16); }
inline constexpr DWORD MAKEWPARAM(WORD low, WORD high) { return low | static_cast<DWORD>(high) << 16; }
// A resource named by number.
inline LPCSTR MAKEINTRESOURCEA(WORD id) { return reinterpret_cast<LPCSTR>(static_cast<uintptr_t>(id)); }
inline bool IS_INTRESOURCE(LPCSTR name) { return (reinterpret_cast<uintptr_t>(name) >> 16) == 0; }

// Messages.
enum : UINT {
  WM_DESTROY = 0x0002,
  WM_SETTEXT = 0x000C,
  WM_GETTEXT = 0x000D,
  WM_NOTIFY = 0x004E,
  WM_HELP = 0x0053,
  WM_CONTEXTMENU = 0x007B,
  WM_INITDIALOG = 0x0110,
  WM_COMMAND = 0x0111,
  WM_USER = 0x0400,
  BM_GETCHECK = 0x00F0,
  BM_SETCHECK = 0x00F1,
};

enum : WORD { BN_CLICKED = 0 };
enum : UINT { BST_UNCHECKED = 0, BST_CHECKED = 1 };

// Offsets of the dialog words (GetWindowLongA / SetWindowLongA on a dialog).
enum : int { DWL_MSGRESULT = 0, DWL_USER = 8 };

struct POINT {
  LONG x;
  LONG y;
};

struct NMHDR {
  HWND hwndFrom;
  UINT idFrom;
  UINT code;
};
static_assert(sizeof(NMHDR) == 12);

struct HELPINFO {
  UINT cbSize;
  int iContextType;
  int iCtrlId;
  HANDLE hItemHandle;
  DWORD dwContextId;
  POINT MousePos;
};
static_assert(sizeof(HELPINFO) == 28);
enum : int { HELPINFO_WINDOW = 1, HELPINFO_MENUITEM = 2 };
enum : UINT { HELP_CONTEXTPOPUP = 8 };

// Message boxes.
enum : UINT {
  MB_OK = 0x0,
  MB_YESNO = 0x4,
  MB_ICONSTOP = 0x10,
  MB_ICONERROR = 0x10,
  MB_ICONEXCLAMATION = 0x30,
  MB_TYPEMASK = 0xF,
};
enum : int { IDOK = 1, IDYES = 6, IDNO = 7 };

enum : UINT { EWX_REBOOT = 0x2 };

// A modeless dialog from template `name` of `instance`'s resources, child of `parent`; the
// procedure gets WM_INITDIALOG with `initParam`. NULL when the template does not exist.
PLATFORM_API HWND WINAPI CreateDialogParamA(HINSTANCE instance, LPCSTR name, HWND parent,
                                            DLGPROC dialogProc, LPARAM initParam);
// Sends WM_DESTROY to a dialog's procedure, then removes the window and its controls.
PLATFORM_API BOOL WINAPI DestroyWindow(HWND hwnd);
PLATFORM_API BOOL WINAPI IsWindow(HWND hwnd);
PLATFORM_API HWND WINAPI GetParent(HWND hwnd);
PLATFORM_API HWND WINAPI GetDlgItem(HWND dialog, int id);
PLATFORM_API int WINAPI GetDlgCtrlID(HWND hwnd);
PLATFORM_API LRESULT WINAPI SendMessageA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
PLATFORM_API BOOL WINAPI CheckDlgButton(HWND dialog, int id, UINT check);
PLATFORM_API UINT WINAPI IsDlgButtonChecked(HWND dialog, int id);
// Returns nonzero when the window was disabled before.
PLATFORM_API BOOL WINAPI EnableWindow(HWND hwnd, BOOL enable);
PLATFORM_API BOOL WINAPI IsWindowEnabled(HWND hwnd);
PLATFORM_API BOOL WINAPI SetDlgItemTextA(HWND dialog, int id, LPCSTR text);
PLATFORM_API UINT WINAPI GetDlgItemTextA(HWND dialog, int id, LPSTR buffer, int size);
// The dialog words DWL_MSGRESULT and DWL_USER; other offsets fail (0, ERROR_INVALID_PARAMETER).
PLATFORM_API LONG WINAPI SetWindowLongA(HWND hwnd, int index, LONG value);
PLATFORM_API LONG WINAPI GetWindowLongA(HWND hwnd, int index);

// Recorded and answered by the harness: MB_YESNO boxes answer IDNO unless told otherwise, so
// nothing restarts by accident; other boxes answer IDOK.
PLATFORM_API int WINAPI MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type);
// String `id` of the module's resources, cut to size - 1 characters; the characters copied.
PLATFORM_API int WINAPI LoadStringA(HINSTANCE instance, UINT id, LPSTR buffer, int size);
// Recorded; no help window opens.
PLATFORM_API BOOL WINAPI WinHelpA(HWND hwnd, LPCSTR helpFile, UINT command, uint32_t data);
// Recorded; the system never goes down. Fails as the harness says (platform::security).
PLATFORM_API BOOL WINAPI ExitWindowsEx(UINT flags, DWORD reason);

namespace platform::ui {

// A window of the harness's own (a property sheet's frame): every message sent to it is kept.
PLATFORM_EXPORT HWND CreateHarnessWindow();

struct SentMessage {
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
};
PLATFORM_EXPORT std::vector<SentMessage> MessagesSentTo(HWND harnessWindow);

struct MessageBoxCall {
  HWND owner;
  std::string text;
  std::string caption;
  UINT type;
};
PLATFORM_EXPORT std::vector<MessageBoxCall> MessageBoxes();
// The answer of the next box (used once, in order).
PLATFORM_EXPORT void AnswerNextMessageBox(int answer);

struct HelpCall {
  HWND hwnd;
  std::string file;
  UINT command;
  uint32_t data;
};
PLATFORM_EXPORT std::vector<HelpCall> HelpCalls();

// Live windows (dialogs, their controls and harness windows).
PLATFORM_EXPORT size_t LiveWindows();

// Forgets every window, box, answer and help call.
PLATFORM_EXPORT void Reset();

}  // namespace platform::ui
