// The registry of the stand-in platform: one typed store of keys and values below
// HKEY_LOCAL_MACHINE, shared by the video port (UTF-16 names) and the Win32 registry calls of
// user programs (ANSI names). Both name forms address the same keys and values; key paths and
// value names compare without regard to case.
//
// The store is persisted as a readable text file, named by the environment variable
// TARVEL_REGISTRY (default: tarvel-registry.txt in the temporary folder). It is read on first use
// and by Reload, and rewritten after every change, so a later process reads what an earlier one
// wrote.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "advapi32.h"

namespace platform::registry {

struct Value {
  DWORD type;
  std::vector<uint8_t> data;  // as written; strings are UTF-16LE with their terminating NULs
};

// A key path below HKEY_LOCAL_MACHINE ("System\CurrentControlSet\..."), or a value name, in
// either form. ANSI text is read as Latin-1.
class Name {
 public:
  Name(std::string_view ansi);
  Name(const char* ansi) : Name(std::string_view(ansi)) {}
  Name(const std::string& ansi) : Name(std::string_view(ansi)) {}
  Name(std::u16string_view utf16) : text_(utf16) {}
  Name(const char16_t* utf16) : text_(utf16) {}
  Name(const std::u16string& utf16) : text_(utf16) {}
  const std::u16string& text() const { return text_; }

 private:
  std::u16string text_;
};

// The file the store persists to.
PLATFORM_EXPORT std::string FilePath();
// Forgets the store and reads it again from the file TARVEL_REGISTRY names now (a fresh boot).
PLATFORM_EXPORT void Reload();
// Refuses (returns false) every later change while set: a store that cannot be written.
PLATFORM_EXPORT void SetWriteProtected(bool writeProtected);

// Creates the key and any missing parent; true when it exists afterwards.
PLATFORM_EXPORT bool CreateKey(const Name& key);
PLATFORM_EXPORT bool KeyExists(const Name& key);
// Removes the key with its values and subkeys.
PLATFORM_EXPORT bool DeleteKey(const Name& key);

// Values of an existing key; SetValue fails when the key does not exist.
PLATFORM_EXPORT std::optional<Value> GetValue(const Name& key, const Name& name);
PLATFORM_EXPORT bool SetValue(const Name& key, const Name& name, DWORD type, const void* data,
                              uint32_t length);
PLATFORM_EXPORT bool DeleteValue(const Name& key, const Name& name);
// Value names of a key, in the case they were first written in.
PLATFORM_EXPORT std::vector<std::u16string> ValueNames(const Name& key);

// Helpers for the common forms.
PLATFORM_EXPORT bool SetDword(const Name& key, const Name& name, DWORD value);
PLATFORM_EXPORT std::optional<DWORD> GetDword(const Name& key, const Name& name);  // 4-byte values
// UTF-16 text of a REG_SZ-style value up to its first NUL.
PLATFORM_EXPORT std::u16string ValueText(const Value& value);

}  // namespace platform::registry
