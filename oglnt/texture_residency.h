// Texture residency: the share group's most-recently-used list of textures whose levels lie in
// board texture memory, the residency hook that makes the bound texture resident before a
// primitive, eviction, and the release of records whose images go away.
#pragma once

#include <cstdint>

#include "texture_image.h"
#include "texture_state.h"

struct VO_Context;
struct VO_ListNamespace;
struct VO_Texture;

struct VO_ResidentTexture {
  VO_Context* owner;  // the context that created it
  VO_ResidentLevel levels[VO_TEXTURE_LEVELS];  // entries past the resident count are zero
  int32_t dimension;
  int32_t log2Largest;
  int32_t boardHandle;
  int32_t totalSize;  // bytes: the tiled sizes of the resident levels
  VO_ResidentTexture* next;
  int32_t ownsMemory;  // bit 0: the board block goes back when the record is freed
  int32_t baseOffset;
};

// Shifts of the eviction sequence: 1/16, 1/8, 1/4, 1/2, then everything.
inline constexpr int32_t VO_EVICTION_FIRST_SHIFT = 4;

// The context's residencyHook (and the executor of the list's texture-state record).
void VO_ProcessTextureState(VO_Context* context);
VO_ResidentTexture* VO_FindResidentTexture(VO_Context* context, const VO_Texture* texture,
                                           int32_t levelCount);
void VO_FreeResidentTexture(VO_Context* context, VO_ResidentTexture* record);
// Frees the count >> shift least recently used records; returns how many.
int32_t VO_EvictResidentTextures(VO_Context* context, int32_t shift);
// An image goes away: every record holding it is freed and the context's bound textures
// forget it.
void VO_DetachTextureImage(VO_Context* context, VO_TextureImage* image);
// The last context of a share group releases its list namespace: every record and its board
// memory go.
void VO_ReleaseResidentTextures(VO_Context* context, VO_ListNamespace* space);
// The head of the share group's list (most recently used first), or null.
VO_ResidentTexture* VO_ResidentTextures(const VO_Context* context);
