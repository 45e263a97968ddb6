// The page's resources: the two dialog templates, the help file's name, the pictures and the
// version block.
#include "control_ids.h"
#include "module.h"
#include "resources.h"

namespace {

using enum DialogItemKind;

// Both templates share this style, so a change here alters both pages.
constexpr DWORD kDialogStyle = 0x80C800C0;
constexpr char kFont[] = "MS Sans Serif";
constexpr WORD kFontPoints = 8;

// The four numbers of an item are left, top, width and height. The group box runs from 77 to 77 +
// 47 = 124 and so encloses the three check boxes at 87, 98 and 111. The last column names the
// picture of a Bitmap item and is 0 elsewhere. An & in a text makes the next letter the access
// key. Labels with question marks are overwritten by ShowBoard when the page opens.
constexpr DialogItem kFirstBridgeItems[] = {
    {IDC_MINIMIZE_FLICKER, AutoCheckBox, "Minimize &Flicker", 22, 162, 65, 10, 0},
    {IDC_GAMMA_CORRECTED, AutoCheckBox, "Gamma Corrected Visuals", 25, 87, 97, 10, 0},
    {IDC_OVERLAY_PLANES, AutoCheckBox, "4-bit &Overlay Planes", 25, 98, 77, 10, 0},
    {IDC_STENCIL_PLANES, AutoCheckBox, "&Stencil Planes", 25, 111, 61, 10, 0},
    {IDC_PIXEL_PERFECT, AutoCheckBox, "HCT Compliant (pixel perfect) ", 22, 175, 145, 10, 0},
    {IDC_PCI_BUS_33MHZ, AutoCheckBox, "PCI Bus Speed 33 MHz", 21, 134, 91, 10, 0},
    {IDC_TEXEL_32BIT, AutoCheckBox, "Texel 32 Bit Default", 21, 149, 78, 10, 0},
    {IDC_STATIC, GroupBox, "Frame Buffer Options", 19, 77, 111, 47, 0},
    {IDC_FRAME_BUFFER_MEMORY, StaticText, "?? MByte Frame buffer Memory", 141, 79, 99, 8, 0},
    {IDC_TEXTURE_MEMORY, StaticText, "? MByte Texture Memory", 142, 92, 80, 8, 0},
    {IDC_DMA_REVISION, StaticText, "DMA Chip Rev ??", 143, 106, 58, 8, 0},
    {IDC_CHIP_REVISION, StaticText, "Kavrix Chip Rev ??", 143, 118, 80, 8, 0},
    {IDC_VIDEO_FORMATTER, StaticText, "??Video??", 144, 132, 99, 8, 0},
    {IDC_STATIC, Bitmap, "", 27, 6, 32, 30, IDB_PICTURE},
    {IDC_BANNER, Bitmap, "", 15, 190, 123, 25, IDB_BANNER},
};

// Unlike the first-bridge page, this one offers the hardware cursor and SoftImage boxes but not
// the pixel-perfect and PCI bus ones. One dialog procedure serves both, so a control found in both
// must keep the same identifier.
constexpr DialogItem kItems[] = {
    {IDC_MINIMIZE_FLICKER, AutoCheckBox, "Minimize &Flicker", 15, 155, 65, 10, 0},
    {IDC_GAMMA_CORRECTED, AutoCheckBox, "&Gamma Corrected Visuals", 21, 88, 97, 10, 0},
    {IDC_OVERLAY_PLANES, AutoCheckBox, "4-bit &Overlay Planes", 21, 103, 77, 10, 0},
    {IDC_STENCIL_PLANES, AutoCheckBox, "&Stencil Planes", 21, 118, 61, 10, 0},
    {IDC_TEXEL_32BIT, AutoCheckBox, "&Texel 32 Bit Default", 15, 140, 75, 10, 0},
    {IDC_FORCE_HW_CURSOR, AutoCheckBox, "Force Hardware &Cursor", 15, 186, 90, 10, 0},
    {IDC_SOFTIMAGE, AutoCheckBox, "&SoftImage Customizations", 15, 170, 97, 10, 0},
    {IDC_STATIC, GroupBox, "Frame Buffer Options", 15, 80, 110, 53, 0},
    {IDC_FRAME_BUFFER_MEMORY, StaticText, "?? MByte Frame buffer Memory", 145, 35, 99, 8, 0},
    {IDC_TEXTURE_MEMORY, StaticText, "? MByte Texture Memory", 145, 50, 80, 8, 0},
    {IDC_DMA_REVISION, StaticText, "DMA Chip Rev ??", 145, 65, 58, 8, 0},
    {IDC_CHIP_REVISION, StaticText, "Kavrix Chip Rev ??", 145, 80, 80, 8, 0},
    {IDC_VIDEO_FORMATTER, StaticText, "Video??", 145, 95, 94, 8, 0},
    {IDC_STATIC, StaticText, "(sync swap with retrace)", 85, 155, 77, 8, 0},
    {IDC_STATIC, StaticText, "(instead of 16 Bit)", 95, 141, 56, 8, 0},
    {IDC_STATIC, Bitmap, "", 27, 6, 107, 69, IDB_PICTURE},
    {IDC_BANNER, Bitmap, "", 115, 180, 129, 31, IDB_BANNER},
};

// ExtensionAddPages picks one of these by identifier from the bridge revision.
constexpr DialogTemplate kDialogs[] = {
    {IDD_SETTINGS_FIRST_BRIDGE, kDialogStyle, kFont, kFontPoints, 250, 226, kFirstBridgeItems},
    {IDD_SETTINGS, kDialogStyle, kFont, kFontPoints, 250, 215, kItems},
};

// LoadStringA copies this into PageState::helpFile, which has 32 bytes: a name may have at most 31
// characters before it is cut, and this one has 10.
constexpr StringResource kStrings[] = {
    {IDS_HELP_FILE, "DRUMEL.HLP"},
};

constexpr BitmapResource kBitmaps[] = {
    {IDB_PICTURE, 160, 112},
    {IDB_BANNER, 194, 50},
};

constexpr VersionResource kVersion = {
    "Kavrix Display applet", "Kavrix Display applet", "4, 4, 3", "4, 4, 3", "tarveltab.dll", "tarveltab.dll",
};

}  // namespace

// The tables above are local to this unit and are reached through this one symbol. A const object
// at namespace scope would normally have internal linkage; the extern "C" in SETTINGS_EXPORT gives
// it external linkage.
SETTINGS_EXPORT const ResourceSection ModuleResources = {kDialogs, kStrings, kBitmaps, &kVersion};
