// The registry store: keys and values in memory, written through to the file after every change.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <sstream>

#include "registry.h"
#include "registry_file.h"

namespace platform::registry {
namespace {

using detail::Fold;
using detail::Store;
using detail::StoredKey;

struct State {
  std::mutex mutex;
  bool loaded = false;
  bool writeProtected = false;
  std::string path;
  Store store;
};

State& GetState() {
  static State state;
  return state;
}

// An empty variable counts as unset. The environment is read at each load, so Reload follows a
// change of path.
std::string PathFromEnvironment() {
  if (const char* path = std::getenv("TARVEL_REGISTRY"); path != nullptr && *path != '\0') {
    return path;
  }
  const char* tmp = std::getenv("TMPDIR");
  return std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/tarvel-registry.txt";
}

void LoadLocked(State& s) {
  s.path = PathFromEnvironment();
  s.store.clear();
  // A file that cannot be opened leaves the store empty and still counts as loaded; the first
  // successful change creates it.
  std::ifstream in(s.path, std::ios::binary);
  if (in) {
    std::ostringstream text;
    text << in.rdbuf();
    s.store = detail::ParseStore(text.str());
  }
  s.loaded = true;
}

// The caller owns the lock, so it stays held for as long as the caller uses the returned state.
// The mutex is not recursive: code already holding it must not call this again.
State& Loaded(std::unique_lock<std::mutex>& lock) {
  State& s = GetState();
  lock = std::unique_lock(s.mutex);
  if (!s.loaded) LoadLocked(s);
  return s;
}

bool SaveLocked(const State& s) {
  // Written beside the real file and renamed over it, so a failed write leaves the previous file
  // whole. The inner block closes the stream before the rename.
  const std::string temp = s.path + ".tmp";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out << detail::FormatStore(s.store);
    // Buffered output may fail only when it is flushed, so the result must be known before the old
    // file is replaced.
    if (!out.flush()) return false;
  }
  return std::rename(temp.c_str(), s.path.c_str()) == 0;
}

// Runs `change` on the store and persists it; a change that cannot be persisted is undone.
template <typename Change>
bool Modify(Change change) {
  std::unique_lock<std::mutex> lock;
  State& s = Loaded(lock);
  if (s.writeProtected) return false;
  Store before = s.store;
  // Nothing is restored here, so a change that answers false must have left the store untouched.
  if (!change(s.store)) return false;
  if (SaveLocked(s)) return true;
  s.store = std::move(before);
  return false;
}

// Key paths without leading or trailing separators; empty components are refused.
std::optional<std::u16string> NormalPath(const Name& key) {
  std::u16string_view p = key.text();
  while (!p.empty() && p.front() == u'\\') p.remove_prefix(1);
  while (!p.empty() && p.back() == u'\\') p.remove_suffix(1);
  // Brackets and line breaks are refused because a key is one bracketed line in the file, with no
  // escapes.
  if (p.empty() || p.find(u"\\\\") != std::u16string_view::npos ||
      p.find_first_of(u"[]\n\r") != std::u16string_view::npos) {
    return std::nullopt;
  }
  return std::u16string(p);
}

StoredKey* FindKey(Store& store, const Name& key) {
  const auto path = NormalPath(key);
  if (!path) return nullptr;
  const auto it = store.find(Fold(*path));
  return it == store.end() ? nullptr : &it->second;
}

}  // namespace

Name::Name(std::string_view ansi) {
  // Going through uint8_t keeps bytes from 0x80 up positive where char is signed: 0xE9 becomes
  // U+00E9, not U+FFE9.
  for (char c : ansi) text_ += static_cast<char16_t>(static_cast<uint8_t>(c));
}

std::string FilePath() {
  std::unique_lock<std::mutex> lock;
  // The path is copied into the result before the lock is released.
  return Loaded(lock).path;
}

void Reload() {
  State& s = GetState();
  std::lock_guard lock(s.mutex);
  LoadLocked(s);
}

void SetWriteProtected(bool writeProtected) {
  std::unique_lock<std::mutex> lock;
  Loaded(lock).writeProtected = writeProtected;
}

bool CreateKey(const Name& key) {
  const auto path = NormalPath(key);
  if (!path) return false;
  // An existing key needs no write, so this succeeds even under write protection. The lock is
  // released again before Modify takes it.
  if (KeyExists(key)) return true;
  return Modify([&](Store& store) {
    // Creates each parent on the way: for A\B\C the parts are A, A\B and A\B\C, and the last one,
    // cut at npos, ends the loop. Keys already there keep their spelling and values.
    for (size_t end = 0; end != std::u16string::npos;) {
      end = path->find(u'\\', end + 1);
      const std::u16string part = path->substr(0, end);
      StoredKey& k = store[Fold(part)];
      if (k.path.empty()) k.path = part;
    }
    return true;
  });
}

bool KeyExists(const Name& key) {
  std::unique_lock<std::mutex> lock;
  return FindKey(Loaded(lock).store, key) != nullptr;
}

bool DeleteKey(const Name& key) {
  const auto path = NormalPath(key);
  if (!path) return false;
  const std::u16string folded = Fold(*path);
  return Modify([&](Store& store) {
    if (!store.contains(folded)) return false;
    std::erase_if(store, [&](const auto& entry) {
      // The separator keeps siblings apart: deleting Device1 takes Device1\Sub with it but not
      // Device10.
      return entry.first == folded || entry.first.starts_with(folded + u'\\');
    });
    return true;
  });
}

std::optional<Value> GetValue(const Name& key, const Name& name) {
  std::unique_lock<std::mutex> lock;
  const StoredKey* k = FindKey(Loaded(lock).store, key);
  if (k == nullptr) return std::nullopt;
  const auto it = k->values.find(Fold(name.text()));
  if (it == k->values.end()) return std::nullopt;
  return it->second.value;
}

bool SetValue(const Name& key, const Name& name, DWORD type, const void* data, uint32_t length) {
  if (length != 0 && data == nullptr) return false;
  const auto* bytes = static_cast<const uint8_t*>(data);
  return Modify([&](Store& store) {
    // Uses FindKey and not KeyExists, because the lock is already held here. The key must exist;
    // setting a value does not create it.
    StoredKey* k = FindKey(store, key);
    if (k == nullptr) return false;
    detail::StoredValue& v = k->values[Fold(name.text())];
    // A later write replaces the type and data but keeps the spelling of the first.
    if (v.name.empty()) v.name = name.text();
    v.value = Value{type, std::vector<uint8_t>(bytes, bytes + length)};
    return true;
  });
}

bool DeleteValue(const Name& key, const Name& name) {
  return Modify([&](Store& store) {
    StoredKey* k = FindKey(store, key);
    return k != nullptr && k->values.erase(Fold(name.text())) == 1;
  });
}

std::vector<std::u16string> ValueNames(const Name& key) {
  std::unique_lock<std::mutex> lock;
  std::vector<std::u16string> names;
  if (const StoredKey* k = FindKey(Loaded(lock).store, key)) {
    // Listed in the order of the folded names, but spelled as first written.
    for (const auto& [folded, v] : k->values) names.push_back(v.name);
  }
  return names;
}

bool SetDword(const Name& key, const Name& name, DWORD value) {
  return SetValue(key, name, REG_DWORD, &value, sizeof value);
}

std::optional<DWORD> GetDword(const Name& key, const Name& name) {
  const auto v = GetValue(key, name);
  // Only the length is checked, so four bytes of REG_BINARY read as a number too.
  if (!v || v->data.size() != 4) return std::nullopt;
  const auto& d = v->data;
  return static_cast<DWORD>(d[0] | d[1] << 8 | d[2] << 16 | static_cast<DWORD>(d[3]) << 24);
}

std::u16string ValueText(const Value& value) {
  std::u16string text;
  for (size_t i = 0; i + 1 < value.data.size(); i += 2) {
    const auto c = static_cast<char16_t>(value.data[i] | value.data[i + 1] << 8);
    // Stops at the first NUL, so a REG_MULTI_SZ yields its first string only.
    if (c == 0) break;
    text += c;
  }
  return text;
}

}  // namespace platform::registry
