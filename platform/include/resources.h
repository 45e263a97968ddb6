// A module's resources as the stand-in platform reads them: dialog templates, strings, bitmaps and
// the version block. A module exports its resource section as `ModuleResources`; the loader
// (shell.h) finds it, and CreateDialogParamA and LoadStringA read it by the module's instance.
#pragma once

#include <span>

#include "win32.h"

enum class DialogItemKind : uint8_t {
  AutoCheckBox,
  GroupBox,
  StaticText,
  Bitmap,
};

// One control; positions in dialog units. A bitmap's text is empty and `picture` names its
// bitmap resource.
struct DialogItem {
  int id;
  DialogItemKind kind;
  const char* text;
  int16_t x, y, cx, cy;
  WORD picture;
};

struct DialogTemplate {
  WORD id;
  DWORD style;
  const char* font;
  WORD pointSize;
  int16_t cx, cy;
  std::span<const DialogItem> items;
};

struct StringResource {
  UINT id;
  const char* text;
};

struct BitmapResource {
  WORD id;
  int16_t width, height;  // pixels
};

struct VersionResource {
  const char* fileDescription;
  const char* productName;
  const char* fileVersion;
  const char* productVersion;
  const char* internalName;
  const char* originalFilename;
};

struct ResourceSection {
  std::span<const DialogTemplate> dialogs;
  std::span<const StringResource> strings;
  std::span<const BitmapResource> bitmaps;
  const VersionResource* version;
};

namespace platform::resources {

// What the loader found in a module (null when it exports none).
PLATFORM_EXPORT void Register(HINSTANCE instance, const ResourceSection* section);
PLATFORM_EXPORT void Unregister(HINSTANCE instance);
PLATFORM_EXPORT const ResourceSection* Find(HINSTANCE instance);
PLATFORM_EXPORT const DialogTemplate* FindDialog(HINSTANCE instance, WORD id);
PLATFORM_EXPORT const char* FindString(HINSTANCE instance, UINT id);

}  // namespace platform::resources
