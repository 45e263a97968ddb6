// The texture images display lists own: installed as levels when a list runs, and handed over
// to the textures still using them when the list goes.
#include <cstring>

#include "context.h"
#include "current_context.h"
#include "list.h"
#include "memory.h"
#include "state_block.h"
#include "state_words.h"
#include "texture_images.h"
#include "texture_objects.h"
#include "texture_residency.h"

namespace {

uint32_t ExecuteTexImage(const uint8_t* args, int32_t target) {
  GLint level;
  VO_TextureImage* image;
  std::memcpy(&level, args, sizeof level);
  std::memcpy(&image, args + 4, sizeof image);
  VO_Context* context = vo_currentContext;
  if ((vo_liveState.stateFlags & VO_SF_IN_BEGIN) != 0) {
    VO_RecordFirstError(GL_INVALID_OPERATION);
  } else {
    VO_SetTextureLevel(context, context->boundTextures[target], image, level);
    context->hooks.validateHook(context);
  }
  return 8;
}

// Every texture a context of the share group can reach: the named objects, the defaults of
// each context and what each has bound (a deleted object stays reachable through its binding).
template <typename Visit>
void ForEachGroupTexture(VO_Context* context, Visit visit) {
  const VO_ListNamespace* group = context->listNamespace;
  auto visitContext = [&](VO_Context* member) {
    for (int32_t i = 0; i < VO_TEXTURE_TARGETS; ++i) {
      visit(&member->defaultTextureObjects[i].texture);
      if (member->boundTextures[i] != nullptr) visit(member->boundTextures[i]);
    }
  };
  // The context may already be unlinked while it is destroyed.
  visitContext(context);
  VO_TextureNamespace* space = context->textureNamespace;
  for (VO_Context* member = vo_contextListHead; member != nullptr; member = member->next) {
    if (member == context || member->listNamespace != group) continue;
    visitContext(member);
    if (space == nullptr) space = member->textureNamespace;
  }
  if (space == nullptr || space->buckets == nullptr) return;
  for (uint32_t b = 0; b < VO_TEXTURE_BUCKETS; ++b) {
    for (VO_TextureNameEntry* entry = space->buckets[b]; entry != nullptr; entry = entry->next) {
      visit(&entry->object->texture);
    }
  }
}

}  // namespace

uint32_t VO_ExecuteTexImage1D(const uint8_t* args) { return ExecuteTexImage(args, VO_TARGET_1D); }
uint32_t VO_ExecuteTexImage2D(const uint8_t* args) { return ExecuteTexImage(args, VO_TARGET_2D); }

void VO_ReleaseListTextureImage(VO_Context* context, VO_TextureImage* image) {
  // The same texture may be reached twice (bound and named): the level that took the image
  // over is known by its address.
  const VO_TextureLevel* keeper = nullptr;
  ForEachGroupTexture(context, [&](VO_Texture* texture) {
    for (int32_t level = 0; level < static_cast<int32_t>(VO_TEXTURE_LEVELS); ++level) {
      const VO_TextureLevel& entry = texture->levels[level];
      if (entry.image != image || &entry == keeper) continue;
      if (keeper == nullptr) {
        keeper = &entry;
      } else {
        // The image still belongs to the list here: installing the copy only unhooks it.
        VO_SetTextureLevel(context, texture, VO_CopyTextureImage(image), level);
      }
    }
  });
  if (keeper != nullptr) {
    image->ownerList = nullptr;
    image->nextInList = nullptr;
    return;
  }
  VO_DetachTextureImage(context, image);
  VO_FreeTextureImage(context, image);
}
