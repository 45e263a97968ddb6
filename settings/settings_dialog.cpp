/*
 * Runs the settings page: fills it when the dialog opens, carries check box clicks into the page's
 * record and saves that record on Apply. The window keeps the pointer to its property sheet page
 * in DWL_USER, and the page's lParam leads on to the PageState, so two open pages do not share
 * settings. A click changes the record in memory only, after which the configuration mask is
 * rebuilt and the dependent boxes are enabled or greyed. The registry key stays open until the
 * window is destroyed, because Apply writes through it.
 */
#include "settings_dialog.h"

#include <cstdio>
#include <iterator>

#include "control_enable_table.h"
#include "control_ids.h"
#include "miniport/device_extension.h"
#include "miniport/modes.h"
#include "module.h"
#include "shell.h"

namespace {

// A check box and the fields it stands for: it shows `shown`, and a click sets `shown` and
// `coupled`.
struct CheckBoxField {
  int id;
  uint32_t SettingsRecord::*shown;
  uint32_t SettingsRecord::*coupled;
};

// A null third column means the click sets one field only. Clicking the gamma box, by contrast,
// sets both doGammaCorrection and depthBuffer to the new state.
constexpr CheckBoxField kCheckBoxes[] = {
    {IDC_OVERLAY_8_PLANES, &SettingsRecord::overlay8Planes, &SettingsRecord::doubleBuffer},
    {IDC_GAMMA_CORRECTED, &SettingsRecord::doGammaCorrection, &SettingsRecord::depthBuffer},
    {IDC_MINIMIZE_FLICKER, &SettingsRecord::swapSync, nullptr},
    {IDC_PIXEL_PERFECT, &SettingsRecord::pixelPerfect, nullptr},
    {IDC_FORCE_HW_CURSOR, &SettingsRecord::forceHwCursor, nullptr},
    {IDC_ALPHA_PLANES, &SettingsRecord::alphaPlanes, nullptr},
    {IDC_STENCIL_PLANES, &SettingsRecord::stencilPlanes, nullptr},
    {IDC_OVERLAY_PLANES, &SettingsRecord::overlayPlanes, nullptr},
    {IDC_TEXEL_32BIT, &SettingsRecord::default32BitTexels, nullptr},
    {IDC_SOFTIMAGE, &SettingsRecord::softimageSupport, nullptr},
    {IDC_PCI_BUS_33MHZ, &SettingsRecord::pciBus33MHz, nullptr},
};

// The record's on/off fields and their configuration bits.
struct MaskBit {
  uint32_t SettingsRecord::*field;
  uint32_t bit;
};

// Two rows share CONFIG_DOUBLE_BUFFER: the bit is set when either doubleBuffer or overlay8Planes
// is on.
constexpr MaskBit kMaskBits[] = {
    {&SettingsRecord::doubleBuffer, CONFIG_DOUBLE_BUFFER},
    {&SettingsRecord::depthBuffer, CONFIG_DEPTH_BUFFER},
    {&SettingsRecord::alphaPlanes, CONFIG_ALPHA_PLANES},
    {&SettingsRecord::stencilPlanes, CONFIG_STENCIL_PLANES},
    {&SettingsRecord::overlayPlanes, CONFIG_OVERLAY_PLANES},
    {&SettingsRecord::overlay8Planes, CONFIG_DOUBLE_BUFFER},
};

// By ColorDepth 1, 2, 3.
constexpr uint32_t kColourBits[] = {CONFIG_COLOR_12, CONFIG_COLOR_16, CONFIG_COLOR_32};

struct EnabledControl {
  int id;
  uint16_t bit;
};

// Only these boxes are ever greyed; the others stay as the template made them.
constexpr EnabledControl kEnabledControls[] = {
    {IDC_GAMMA_CORRECTED, ENABLE_GAMMA_CORRECTED},
    {IDC_STENCIL_PLANES, ENABLE_STENCIL_PLANES},
    {IDC_OVERLAY_PLANES, ENABLE_OVERLAY_PLANES},
};

struct FormatterName {
  uint32_t dacKind;
  const char* text;
};

constexpr FormatterName kFormatterNames[] = {
    {DacFpgaTi3026, "FPGA Formatter/TI 3026"},
    {DacPemto1Ibm640, "Video Formatter 1/IBM640"},
    {DacBrannoc, "Brannoc RAMDAC"},
    {DacPemto2Ibm640, "Video Formatter 2/IBM640"},
    {DacPemto3Ibm640, "Video Formatter 3/IBM640"},
};

// The step through uint32_t stops sign extension: 0x80001000 held in a negative 32-bit value would
// otherwise widen to 0xFFFFFFFF80001000. It also means that only pointers which fit in 32 bits
// survive the trip.
template <typename Pointer>
Pointer FromParam(LPARAM value) {
  return reinterpret_cast<Pointer>(static_cast<uintptr_t>(static_cast<uint32_t>(value)));
}

PageState* StateOf(HWND hwnd) {
  const auto* page = FromParam<const PROPSHEETPAGEA*>(GetWindowLongA(hwnd, DWL_USER));
  return page != nullptr ? FromParam<PageState*>(page->lParam) : nullptr;
}

void SetLabel(HWND hwnd, int id, const char* format, int value) {
  char text[64];
  std::snprintf(text, sizeof text, format, value);
  SetDlgItemTextA(hwnd, id, text);
}

// The frame buffer size comes from the board's own chip count, the texture size from the registry.
// Twelve chips give 12 * 5 / 4 = 15, six give 7. A dacKind outside the table leaves the template's
// text in place.
void ShowBoard(HWND hwnd, const PageState& state) {
  const BoardConfig& board = state.board;
  // 1.25 MB a 3D-RAM chip, truncated.
  SetLabel(hwnd, IDC_FRAME_BUFFER_MEMORY, "%d Meg - Frame Buffer Memory",
           static_cast<int>(static_cast<uint64_t>(board.ramChipCount) * 5 / 4));
  SetLabel(hwnd, IDC_TEXTURE_MEMORY, "%d Meg - Texture Memory", static_cast<int>(state.settings.textureMemoryMegs));
  SetLabel(hwnd, IDC_DMA_REVISION, "DMA Rev %1d", static_cast<int>(board.bridgeRevision & 0xFF));
  SetLabel(hwnd, IDC_CHIP_REVISION, "Kavrix Rev %1d", static_cast<int>(board.chipRevision & 0xFF));
  for (const FormatterName& f : kFormatterNames) {
    if (f.dacKind == board.dacKind) SetDlgItemTextA(hwnd, IDC_VIDEO_FORMATTER, f.text);
  }
}

BOOL OnCommand(HWND hwnd, PageState& state, int id) {
  for (const CheckBoxField& box : kCheckBoxes) {
    if (box.id != id) continue;
    // An automatic check box has already toggled when its click is reported, so this reads the new
    // state.
    const uint32_t checked = IsDlgButtonChecked(hwnd, id) == BST_CHECKED;
    state.settings.*box.shown = checked;
    if (box.coupled != nullptr) state.settings.*box.coupled = checked;
    // Tells the sheet that the page has unsaved changes, which enables its Apply button.
    SendMessageA(GetParent(hwnd), PSM_CHANGED, static_cast<WPARAM>(reinterpret_cast<uintptr_t>(hwnd)), 0);
    UpdateControlStates(hwnd, state.settings);
    return TRUE;
  }
  return FALSE;
}

}  // namespace

void ShowSettings(HWND hwnd, const SettingsRecord& settings) {
  // Without an open key no settings were loaded, so the boxes are left alone.
  if (settings.key == nullptr) return;
  for (const CheckBoxField& box : kCheckBoxes) {
    // A template holds only some of these boxes; setting one it lacks has no effect.
    CheckDlgButton(hwnd, box.id, settings.*box.shown != 0 ? BST_CHECKED : BST_UNCHECKED);
  }
}

// Rebuilds userConfigurationMask from the other fields, so it must run after any of them changes
// and before a save. ColorDepth adds at most one colour bit, as ControlEnableWord requires: 3
// takes index 2, CONFIG_COLOR_32, while 0 or 4 adds none.
void UpdateControlStates(HWND hwnd, SettingsRecord& settings) {
  uint32_t mask = 0;
  for (const MaskBit& m : kMaskBits) {
    if (settings.*m.field != 0) mask |= m.bit;
  }
  if (settings.colorDepth >= 1 && settings.colorDepth <= std::size(kColourBits)) {
    mask |= kColourBits[settings.colorDepth - 1];
  }
  settings.userConfigurationMask = mask;

  const auto word = ControlEnableWord(settings.num3DRamChips, mask);
  // The new mask is already stored at this point; only the enabling is skipped, and the boxes keep
  // their present state.
  if (!word) {
    MessageBoxA(hwnd, "ERROR - unknown 3D RAM chip config", "ERROR", MB_OK | MB_ICONERROR);
    return;
  }
  for (const EnabledControl& c : kEnabledControls) {
    EnableWindow(GetDlgItem(hwnd, c.id), (*word & c.bit) != 0);
  }
}

BOOL WINAPI SettingsDialogProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    // Must come first: StateOf reads the page pointer from this slot.
    SetWindowLongA(hwnd, DWL_USER, lParam);
    PageState* state = StateOf(hwnd);
    if (state == nullptr) return TRUE;
    LoadStringA(moduleInstance, IDS_HELP_FILE, state->helpFile, kHelpFileBytes);
    ShowSettings(hwnd, state->settings);
    UpdateControlStates(hwnd, state->settings);
    ShowBoard(hwnd, *state);
    return TRUE;
  }
  PageState* state = StateOf(hwnd);
  // Some messages, such as WM_SETFONT, arrive before WM_INITDIALOG, while the slot is still 0.
  if (state == nullptr) return FALSE;
  switch (message) {
    case WM_COMMAND:
      return OnCommand(hwnd, *state, LOWORD(wParam));
    case WM_NOTIFY:
      // Returning TRUE makes the sheet look at DWL_MSGRESULT, where ApplySettings puts its refusal
      // when the save fails.
      if (FromParam<const NMHDR*>(lParam)->code == PSN_APPLY) ApplySettings(hwnd, state->settings);
      return TRUE;
    case WM_HELP: {
      const auto* info = FromParam<const HELPINFO*>(lParam);
      if (info->iContextType == HELPINFO_WINDOW) {
        WinHelpA(static_cast<HWND>(info->hItemHandle), state->helpFile, HELP_CONTEXTPOPUP, info->dwContextId);
      }
      return TRUE;
    }
    case WM_CONTEXTMENU:
      // wParam is the window that was clicked. A click on a control counts as handled and shows no
      // menu; one on the page itself goes to the default processing.
      return reinterpret_cast<HWND>(static_cast<uintptr_t>(wParam)) != hwnd;
    case WM_DESTROY:
      // Only the key goes here; PageCallback frees the state later. CloseSettingsKey leaves the
      // key null, so the second close then does nothing.
      CloseSettingsKey(state->settings);
      return TRUE;
    default:
      return FALSE;
  }
}
