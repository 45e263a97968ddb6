// The resource sections of loaded modules, by instance.
#include <map>
#include <mutex>

#include "resources.h"

namespace platform::resources {
namespace {

// Keeps a process-wide map from module instance to its resource section and answers dialog and
// string lookups from it. Register and Unregister edit the map, and Find reads it, under one
// mutex. FindDialog and FindString go through Find and then scan the section without the lock, so
// a module must stay registered and loaded while its resources are in use.
struct Modules {
  std::mutex lock;
  std::map<HINSTANCE, const ResourceSection*> sections;
};

Modules& TheModules() {
  static Modules modules;
  return modules;
}

}  // namespace

void Register(HINSTANCE instance, const ResourceSection* section) {
  Modules& m = TheModules();
  std::lock_guard guard(m.lock);
  m.sections[instance] = section;
}

void Unregister(HINSTANCE instance) {
  Modules& m = TheModules();
  std::lock_guard guard(m.lock);
  m.sections.erase(instance);
}

// Gives null both for an unknown instance and for one registered with a null section, so callers
// need only one test.
const ResourceSection* Find(HINSTANCE instance) {
  Modules& m = TheModules();
  std::lock_guard guard(m.lock);
  const auto it = m.sections.find(instance);
  return it == m.sections.end() ? nullptr : it->second;
}

// The pointer goes straight into the module's own table; the first entry with a matching id wins.
const DialogTemplate* FindDialog(HINSTANCE instance, WORD id) {
  if (const ResourceSection* s = Find(instance)) {
    for (const DialogTemplate& d : s->dialogs) {
      if (d.id == id) return &d;
    }
  }
  return nullptr;
}

const char* FindString(HINSTANCE instance, UINT id) {
  if (const ResourceSection* s = Find(instance)) {
    for (const StringResource& r : s->strings) {
      if (r.id == id) return r.text;
    }
  }
  return nullptr;
}

}  // namespace platform::resources
