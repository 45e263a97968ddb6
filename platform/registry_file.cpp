// Text form of the registry store.
#include "registry_file.h"

#include <algorithm>
#include <cstdio>
#include <optional>

namespace platform::registry::detail {
namespace {

struct TypeName {
  DWORD type;
  const char* name;
};

constexpr TypeName kTypeNames[] = {
    {REG_NONE, "REG_NONE"},     {REG_SZ, "REG_SZ"},       {REG_EXPAND_SZ, "REG_EXPAND_SZ"},
    {REG_BINARY, "REG_BINARY"}, {REG_DWORD, "REG_DWORD"}, {REG_MULTI_SZ, "REG_MULTI_SZ"},
};

bool IsStringType(DWORD type) {
  return type == REG_SZ || type == REG_EXPAND_SZ || type == REG_MULTI_SZ;
}

// A type outside the table is written as its decimal number, which TypeFromText accepts in place
// of a name.
std::string TypeToText(DWORD type) {
  for (const TypeName& t : kTypeNames) {
    if (t.type == type) return t.name;
  }
  return std::to_string(type);
}

std::optional<DWORD> TypeFromText(std::string_view text) {
  for (const TypeName& t : kTypeNames) {
    if (text == t.name) return t.type;
  }
  // Digits only, and at most nine of them, so stoul cannot throw and the result, 999999999 at
  // most, fits a DWORD.
  if (text.empty() || text.find_first_not_of("0123456789") != std::string_view::npos ||
      text.size() > 9) {
    return std::nullopt;
  }
  return static_cast<DWORD>(std::stoul(std::string(text)));
}

// Handles values up to 0xFFFF, the range of one UTF-16 code unit, in one to three bytes. For
// example, 0xE9 becomes C3 A9: 0xC0 | 3, then 0x80 | 0x29.
void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | c >> 6);
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | c >> 12);
    out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// Key paths hold no surrogates worth keeping apart: each code unit is written on its own.
std::string ToUtf8(std::u16string_view text) {
  std::string out;
  for (char16_t c : text) AppendUtf8(out, c);
  return out;
}

// Reverses ToUtf8. A sequence of four bytes, a stray continuation byte or a sequence cut off by
// the end of the text refuses the whole text, so ParseStore skips that key.
std::optional<std::u16string> FromUtf8(std::string_view text) {
  std::u16string out;
  for (size_t i = 0; i < text.size();) {
    const auto b = static_cast<uint8_t>(text[i]);
    const int extra = b < 0x80 ? 0 : (b & 0xE0) == 0xC0 ? 1 : (b & 0xF0) == 0xE0 ? 2 : -1;
    if (extra < 0 || i + extra >= text.size()) return std::nullopt;
    // The lead byte keeps its payload bits, and each continuation byte adds six: C3 A9 starts as 3
    // and becomes 3 << 6 | 0x29 = 0xE9.
    uint32_t c = extra == 0 ? b : extra == 1 ? (b & 0x1F) : (b & 0x0F);
    for (int k = 1; k <= extra; ++k) {
      const auto cont = static_cast<uint8_t>(text[i + k]);
      if ((cont & 0xC0) != 0x80) return std::nullopt;
      c = c << 6 | (cont & 0x3F);
    }
    out += static_cast<char16_t>(c);
    i += extra + 1;
  }
  return out;
}

void AppendQuoted(std::string& out, std::u16string_view text) {
  out += '"';
  for (char16_t c : text) {
    // The quote and the backslash are the two characters ReadQuoted treats specially, so both must
    // be escaped for the text to read back.
    if (c == u'\\' || c == u'"') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c == 0) {
      out += "\\0";
    } else if (c >= 0x20 && c <= 0x7E) {
      out += static_cast<char>(c);
    } else {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\u%04X", static_cast<unsigned>(c));
      out += buf;
    }
  }
  out += '"';
}

// Reads a quoted text at text[pos] (which is '"'); pos moves past the closing quote.
std::optional<std::u16string> ReadQuoted(std::string_view text, size_t& pos) {
  if (pos >= text.size() || text[pos] != '"') return std::nullopt;
  std::u16string out;
  for (++pos; pos < text.size(); ++pos) {
    const char c = text[pos];
    if (c == '"') {
      ++pos;
      return out;
    }
    if (c != '\\') {
      // An unescaped byte is taken as one code unit, not as UTF-8; AppendQuoted writes only
      // printable ASCII this way.
      out += static_cast<char16_t>(static_cast<uint8_t>(c));
      continue;
    }
    if (++pos >= text.size()) return std::nullopt;
    const char e = text[pos];
    if (e == '\\' || e == '"') {
      out += static_cast<char16_t>(e);
    } else if (e == '0') {
      // Takes exactly one digit, so a NUL followed by the character 5 is written \05 and reads
      // back as those two units.
      out += u'\0';
    } else if (e == 'u' && pos + 4 < text.size()) {
      // Exactly four digits are read, and the loop's own step then moves past the last of them.
      // Checking them first keeps stoul from throwing.
      const std::string hex(text.substr(pos + 1, 4));
      if (hex.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos) return std::nullopt;
      out += static_cast<char16_t>(std::stoul(hex, nullptr, 16));
      pos += 4;
    } else {
      return std::nullopt;
    }
  }
  // The text ended before a closing quote.
  return std::nullopt;
}

// Low byte first, and an odd last byte is dropped; FormatData therefore checks for an even length
// before it comes here.
std::u16string Utf16FromBytes(const std::vector<uint8_t>& data) {
  std::u16string out;
  for (size_t i = 0; i + 1 < data.size(); i += 2) {
    out += static_cast<char16_t>(data[i] | data[i + 1] << 8);
  }
  return out;
}

std::vector<uint8_t> BytesFromUtf16(std::u16string_view text) {
  std::vector<uint8_t> out;
  for (char16_t c : text) {
    out.push_back(static_cast<uint8_t>(c));
    out.push_back(static_cast<uint8_t>(c >> 8));
  }
  return out;
}

// Binary data that holds one printable UTF-16 string with its NUL (the hardware description the
// video port writes) is written as text too.
bool LooksLikeText(const std::vector<uint8_t>& d) {
  const std::u16string text = Utf16FromBytes(d);
  // Needs at least one character before the NUL. The bytes 41 00 00 00 qualify and are written as
  // "A\0", while 0c 00 00 00 do not and stay in hex.
  if (text.size() < 2 || text.back() != 0) return false;
  return std::all_of(text.begin(), text.end() - 1, [](char16_t c) { return c >= 0x20 && c <= 0x7E; });
}

std::string FormatData(const Value& value) {
  const std::vector<uint8_t>& d = value.data;
  // A REG_DWORD of any other length falls through to the forms below, so its bytes are still kept
  // as they are.
  if (value.type == REG_DWORD && d.size() == 4) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "0x%08x",
                  static_cast<unsigned>(d[0] | d[1] << 8 | d[2] << 16 | d[3] << 24));
    return buf;
  }
  // Text of odd length goes to hex, since pairing the bytes would lose the last one.
  if (d.size() % 2 == 0 && !d.empty() && (IsStringType(value.type) || LooksLikeText(d))) {
    std::string out;
    AppendQuoted(out, Utf16FromBytes(d));
    return out;
  }
  std::string out;
  for (uint8_t b : d) {
    // A space, two digits and the NUL fill this buffer exactly.
    char buf[4];
    std::snprintf(buf, sizeof buf, out.empty() ? "%02x" : " %02x", b);
    out += buf;
  }
  return out;
}

// The form of the data is told from its first characters more than from its type: a quote starts
// text for any type, 0x is a number only for REG_DWORD, and the rest is hex bytes.
std::optional<std::vector<uint8_t>> ParseData(DWORD type, std::string_view text) {
  if (text.empty()) return std::vector<uint8_t>{};
  if (text[0] == '"') {
    size_t pos = 0;
    const auto s = ReadQuoted(text, pos);
    // Anything after the closing quote makes the line invalid.
    if (!s || pos != text.size()) return std::nullopt;
    return BytesFromUtf16(*s);
  }
  if (type == REG_DWORD && text.starts_with("0x")) {
    const std::string hex(text.substr(2));
    if (hex.empty() || hex.size() > 8 ||
        hex.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos) {
      return std::nullopt;
    }
    // Stored low byte first, so 0x1e becomes 1e 00 00 00 even when the leading zeros are left out.
    const auto v = static_cast<uint32_t>(std::stoul(hex, nullptr, 16));
    return std::vector<uint8_t>{static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8),
                                static_cast<uint8_t>(v >> 16), static_cast<uint8_t>(v >> 24)};
  }
  std::vector<uint8_t> out;
  // Each step covers two digits and the space after them; in "0c 00" the pairs start at 0 and 3.
  for (size_t pos = 0; pos < text.size(); pos += 3) {
    const std::string hex(text.substr(pos, 2));
    if (hex.size() != 2 || hex.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos ||
        (pos + 2 < text.size() && text[pos + 2] != ' ')) {
      return std::nullopt;
    }
    out.push_back(static_cast<uint8_t>(std::stoul(hex, nullptr, 16)));
  }
  return out;
}

}  // namespace

std::u16string Fold(std::u16string_view text) {
  std::u16string out(text);
  for (char16_t& c : out) {
    // Lower case sits 0x20 above upper case in both ranges, so 0xE9 becomes 0xC9. 0xF7 is the
    // division sign and has no case, and the capital of 0xFF lies outside Latin-1.
    if ((c >= u'a' && c <= u'z') || (c >= 0xE0 && c <= 0xFE && c != 0xF7)) c -= 0x20;
  }
  return out;
}

std::string FormatStore(const Store& store) {
  std::string out = "# tarvel registry (HKEY_LOCAL_MACHINE): [key], then \"name\" TYPE data\n";
  for (const auto& [folded, key] : store) {
    out += '[' + ToUtf8(key.path) + "]\n";
    for (const auto& [foldedName, v] : key.values) {
      AppendQuoted(out, v.name);
      out += ' ' + TypeToText(v.value.type);
      const std::string data = FormatData(v.value);
      // Empty data leaves out the space as well; ParseStore then finds no space after the type and
      // reads the data back as empty.
      if (!data.empty()) out += ' ' + data;
      out += '\n';
    }
  }
  return out;
}

Store ParseStore(std::string_view text) {
  Store store;
  StoredKey* current = nullptr;
  while (!text.empty()) {
    const size_t end = text.find('\n');
    // The last line may lack a newline; the search then gives npos and the rest of the text is the
    // line.
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty() || line[0] == '#') continue;
    if (line[0] == '[') {
      // Cleared before the header is checked, so values under a broken header are skipped and do
      // not land in the key before it.
      current = nullptr;
      // This also stops a line that is just "[", for which the length less 2 below would wrap
      // around.
      if (line.back() != ']') continue;
      const auto path = FromUtf8(line.substr(1, line.size() - 2));
      if (!path || path->empty()) continue;
      // A key that appears twice is merged into one entry, which keeps the spelling of its first
      // header.
      StoredKey& key = store[Fold(*path)];
      if (key.path.empty()) key.path = *path;
      current = &key;
      continue;
    }
    if (current == nullptr) continue;
    size_t pos = 0;
    const auto name = ReadQuoted(line, pos);
    if (!name || pos >= line.size() || line[pos] != ' ') continue;
    const size_t typeEnd = line.find(' ', pos + 1);
    const auto type = TypeFromText(line.substr(pos + 1, typeEnd - pos - 1));
    if (!type) continue;
    const std::string_view dataText =
        typeEnd == std::string_view::npos ? std::string_view() : line.substr(typeEnd + 1);
    const auto data = ParseData(*type, dataText);
    if (!data) continue;
    // When a name is repeated under a key, in whatever case, the last line wins.
    current->values[Fold(*name)] = StoredValue{*name, Value{*type, *data}};
  }
  return store;
}

}  // namespace platform::registry::detail
