// DrvShareLists: a context gives up its own display-list and texture namespaces for another
// context's, so that both see the same lists and texture objects.
#include "context.h"
#include "exports.h"
#include "list.h"
#include "texture_objects.h"

namespace {

// A namespace the receiving context may give up: its only user, with nothing ever stored.
template <class Namespace>
bool Unused(const Namespace* space) {
  return space == nullptr || (space->refCount == 1 && space->buckets == nullptr);
}

}  // namespace

VO_EXPORT BOOL APIENTRY DrvShareLists(DHGLRC first, DHGLRC second) {
  VO_Context* source = VO_ContextFromHandle(first);
  VO_Context* receiver = VO_ContextFromHandle(second);
  if (source == nullptr || receiver == nullptr) {
    return FALSE;
  }
  // A context already shares everything with itself; releasing its namespaces first would
  // free what it is about to share.
  if (source == receiver) {
    return TRUE;
  }
  if (source->listNamespace == nullptr || source->textureNamespace == nullptr) {
    return FALSE;
  }
  if (!Unused(receiver->listNamespace) || !Unused(receiver->textureNamespace)) {
    return FALSE;
  }
  VO_ReleaseListNamespace(receiver);
  VO_ReleaseTextureNamespace(receiver);
  receiver->listNamespace = VO_ShareListNamespace(source);
  receiver->textureNamespace = VO_ShareTextureNamespace(source);
  return TRUE;
}
