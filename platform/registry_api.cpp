// RegOpenKeyExA and its companions: open keys are handles onto paths of the shared store; ANSI
// strings are widened on the way in and narrowed on the way out.
#include <cstring>
#include <map>
#include <mutex>

#include "advapi32.h"
#include "registry.h"

namespace platform::registry {
namespace {

// Holds the path and not a pointer into the store, so a key deleted while open makes later calls
// fail to find it and leaves nothing dangling.
struct OpenKey {
  std::string path;
  DWORD access;
};

struct Keys {
  std::mutex lock;
  uint32_t next = 0x1000;
  std::map<uint32_t, OpenKey> open;
  std::vector<std::string> written;
};

Keys& TheKeys() {
  static Keys keys;
  return keys;
}

uint32_t HandleValue(HKEY key) { return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(key)); }

// Returns a copy, so callers work on the key without holding the lock while they go to the store,
// which has a lock of its own.
std::optional<OpenKey> Lookup(HKEY key) {
  Keys& k = TheKeys();
  std::lock_guard guard(k.lock);
  const auto it = k.open.find(HandleValue(key));
  if (it == k.open.end()) return std::nullopt;
  return it->second;
}

bool IsText(DWORD type) { return type == REG_SZ || type == REG_EXPAND_SZ || type == REG_MULTI_SZ; }

// The store keeps text as UTF-16LE; a program of ANSI calls sees one byte a code unit.
std::vector<uint8_t> Narrow(const std::vector<uint8_t>& utf16) {
  std::vector<uint8_t> out;
  // Takes whole pairs only, so an odd last byte is dropped. The bytes 41 00 give 'A', and 0x20AC,
  // which does not fit a byte, gives '?'.
  for (size_t i = 0; i + 1 < utf16.size(); i += 2) {
    const unsigned c = utf16[i] | utf16[i + 1] << 8;
    out.push_back(c <= 0xFF ? static_cast<uint8_t>(c) : '?');
  }
  return out;
}

// Each byte becomes the code unit of the same number, so 0xE9 is stored as E9 00 and Narrow gives
// it back unchanged. The size counts a closing NUL only if the caller included it.
std::vector<uint8_t> Widen(const BYTE* data, DWORD size) {
  std::vector<uint8_t> out;
  for (DWORD i = 0; i < size; ++i) {
    out.push_back(data[i]);
    out.push_back(0);
  }
  return out;
}

}  // namespace

size_t OpenKeys() {
  Keys& k = TheKeys();
  std::lock_guard guard(k.lock);
  return k.open.size();
}

std::vector<std::string> ValuesWritten() {
  Keys& k = TheKeys();
  std::lock_guard guard(k.lock);
  return k.written;
}

void ClearValuesWritten() {
  Keys& k = TheKeys();
  std::lock_guard guard(k.lock);
  k.written.clear();
}

}  // namespace platform::registry

namespace reg = platform::registry;

PLATFORM_API LONG WINAPI RegOpenKeyExA(HKEY key, LPCSTR subKey, DWORD, DWORD access, HKEY* result) {
  if (result == nullptr) return ERROR_INVALID_PARAMETER;
  *result = nullptr;
  // Subkeys open from the machine root only; a key opened here is not accepted as a parent.
  if (key != HKEY_LOCAL_MACHINE || subKey == nullptr) return ERROR_INVALID_HANDLE;
  if (!reg::KeyExists(subKey)) return ERROR_FILE_NOT_FOUND;
  reg::Keys& k = reg::TheKeys();
  std::lock_guard guard(k.lock);
  // Advanced under the lock before use: the first key is 0x1004, the next 0x1008. Opening one path
  // twice gives two handles that close separately.
  k.next += 4;
  k.open[k.next] = {subKey, access};
  *result = reinterpret_cast<HKEY>(static_cast<uintptr_t>(k.next));
  return ERROR_SUCCESS;
}

PLATFORM_API LONG WINAPI RegQueryValueExA(HKEY key, LPCSTR name, DWORD* reserved, DWORD* type,
                                          BYTE* data, DWORD* size) {
  const auto open = reg::Lookup(key);
  if (!open) return ERROR_INVALID_HANDLE;
  // A buffer needs a size to bound it, but a size without a buffer is a valid way to ask for the
  // length.
  if (reserved != nullptr || (data != nullptr && size == nullptr)) return ERROR_INVALID_PARAMETER;
  if ((open->access & KEY_QUERY_VALUE) == 0) return ERROR_ACCESS_DENIED;
  const auto value = reg::GetValue(open->path, name != nullptr ? name : "");
  if (!value) return ERROR_FILE_NOT_FOUND;
  // Lengths reported below are those of the narrowed text: "AB" with its NUL is 6 bytes in the
  // store and 3 here.
  const std::vector<uint8_t> bytes = reg::IsText(value->type) ? reg::Narrow(value->data) : value->data;
  if (type != nullptr) *type = value->type;
  const DWORD needed = static_cast<DWORD>(bytes.size());
  // With 3 bytes needed and room for 2, nothing is copied; the type is already set, and the size
  // tells the caller what to allocate.
  if (data != nullptr && needed > *size) {
    *size = needed;
    return ERROR_MORE_DATA;
  }
  if (data != nullptr && needed != 0) std::memcpy(data, bytes.data(), needed);
  if (size != nullptr) *size = needed;
  return ERROR_SUCCESS;
}

PLATFORM_API LONG WINAPI RegSetValueExA(HKEY key, LPCSTR name, DWORD, DWORD type, const BYTE* data,
                                        DWORD size) {
  const auto open = reg::Lookup(key);
  if (!open) return ERROR_INVALID_HANDLE;
  if (size != 0 && data == nullptr) return ERROR_INVALID_PARAMETER;
  if ((open->access & KEY_SET_VALUE) == 0) return ERROR_ACCESS_DENIED;
  const std::vector<uint8_t> bytes =
      reg::IsText(type) ? reg::Widen(data, size) : std::vector<uint8_t>(data, data + size);
  // The store also refuses when it is write-protected, the key is gone or the file cannot be
  // written; all of these come back as access denied.
  if (!reg::SetValue(open->path, name != nullptr ? name : "", type, bytes.data(),
                     static_cast<uint32_t>(bytes.size()))) {
    return ERROR_ACCESS_DENIED;
  }
  reg::Keys& k = reg::TheKeys();
  std::lock_guard guard(k.lock);
  // Recorded only after the store has taken the value. The name goes in without its key, and
  // repeated writes add repeated entries.
  k.written.push_back(name != nullptr ? name : "");
  return ERROR_SUCCESS;
}

PLATFORM_API LONG WINAPI RegCloseKey(HKEY key) {
  reg::Keys& k = reg::TheKeys();
  std::lock_guard guard(k.lock);
  // Closing a handle a second time finds no entry and is reported as invalid.
  return k.open.erase(reg::HandleValue(key)) == 1 ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
}
