// The registry store's contents and their text form (private to the registry stand-in).
//
// File form, one line each:
//   # comment
//   [System\CurrentControlSet\Services\tarvel\Device0]      a key (UTF-8)
//   "PciBusSpeed" REG_DWORD 0x0000001e                      a value of the key above
//   "Num3DRamChips" REG_BINARY 0c 00 00 00                  bytes in hex
//   "Label" REG_SZ "text\0"                                 UTF-16 text (strings, and binary
//                                                           data that holds one) quoted
// Quoted text escapes \\, \", NUL as \0 and other code units outside 0x20-0x7E as \uXXXX.
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "registry.h"

namespace platform::registry::detail {

struct StoredValue {
  std::u16string name;  // as first written
  Value value;
};

struct StoredKey {
  std::u16string path;  // as first created
  std::map<std::u16string, StoredValue> values;  // by folded name
};

// Keys by folded path; sorted, so the file is stable.
using Store = std::map<std::u16string, StoredKey>;

// Case folding of key paths and value names (ASCII and Latin-1 letters).
std::u16string Fold(std::u16string_view text);

std::string FormatStore(const Store& store);
// Lines that do not parse are skipped; a value line before any key is skipped.
Store ParseStore(std::string_view text);

}  // namespace platform::registry::detail
