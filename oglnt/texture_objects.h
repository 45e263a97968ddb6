// Texture objects: the per-context default objects of the four targets, the named objects a
// share group keeps in one namespace (a 1021-bucket hash and the sorted ranges of names in
// use), binding, priorities and the residency answer, and the parameter records of the bound
// one- and two-dimensional textures that the chip path reads.
#pragma once

#include <cstdint>

#include "gl11.h"
#include "texture_state.h"

struct VO_Context;
struct VO_TextureImage;

// Target indices of every per-target array.
enum : int32_t {
  VO_TARGET_1D = 0,
  VO_TARGET_2D = 1,
  VO_TARGET_PROXY_1D = 2,
  VO_TARGET_PROXY_2D = 3,
  VO_TEXTURE_TARGETS = 4,
};

inline constexpr uint32_t VO_TEXTURE_BUCKETS = 1021;

struct VO_TextureObject;

struct VO_TextureNameEntry {
  GLuint name;
  VO_TextureNameEntry* next;
  VO_TextureObject* object;
};

// A run of names handed out by glGenTextures; the list is sorted and its runs do not overlap.
struct VO_TextureNameRange {
  VO_TextureNameRange* next;
  GLuint first;
  int32_t count;
};

struct VO_TextureNamespace {
  VO_TextureNameEntry** buckets;    // null until the first object is stored
  VO_TextureNameRange* usedNames;  // null while no name is in use
  int32_t refCount;                 // one per sharing context
};

// One entry of a texture's level table.
struct VO_TextureLevel {
  VO_TextureImage* image;  // null while the level is not specified
  uint32_t spare[2];       // 0 whenever a level is installed
  uint32_t imageId;        // the id of the installed image
};

// The ten parameter words of a bound texture that the queries read, one copy per target.
struct VO_TexParamCopy {
  GLenum wrapS, wrapT;
  GLenum minFilter, magFilter;
  float red, green, blue, alpha;
  GLuint name;
  float priority;
};
static_assert(sizeof(VO_TexParamCopy) == 40);

struct VO_Texture {
  VO_Context* owner;       // the context that created it
  VO_TexParamCopy params;  // wraps, filters, border colour, name (0: a default), priority
  VO_TextureLevel levels[VO_TEXTURE_LEVELS];
  int32_t dimension;     // 1 or 2
  int32_t log2Largest;   // of level 0's larger side; 0 while level 0 is clear
};

// The counted holder of a texture. References: one for the namespace entry, one per binding
// to a context target, one while a command holds it; the last one frees it with its levels.
struct VO_TextureObject {
  int32_t refCount;
  int32_t targetIndex;  // fixed at creation: the only target it binds to
  uint32_t reserved;    // always 0
  VO_Texture texture;
};

// Texture generation of one coordinate as the queries read it.
struct VO_TexGenCopy {
  GLenum mode;
  float objectPlane[4];
  float eyePlane[4];
};

struct VO_TexEnvCopy {
  GLenum mode;
  uint32_t driverWord;
};

// The answer to the driver's own environment query.
inline constexpr uint32_t VO_TEXTURE_ENV_DRIVER_ANSWER = 108001;

// Chip codes of a filter, or false for an enum outside the filter table.
bool VO_ChipMinFilter(GLenum filter, uint32_t* code);
bool VO_ChipMagFilter(GLenum filter, uint32_t* code);
// ARGB 8888 of a border colour: each component trunc(c x 255) clamped to 0..255.
void VO_PackBorderColor(VO_TexParams* params);

// ---- The namespace ---------------------------------------------------------------------

// A new namespace (no buckets, no names, one reference), or null when memory is short. The
// context argument is not used.
VO_TextureNamespace* VO_CreateTextureNamespace(VO_Context* context = nullptr);
// One more reference to the context's namespace, which is returned.
VO_TextureNamespace* VO_ShareTextureNamespace(VO_Context* context);
// Drops the context's reference and clears its pointer; the last reference frees every
// object left in the hash, the bucket array, the used names and the namespace.
void VO_ReleaseTextureNamespace(VO_Context* context);

// The chain link that holds the name's entry (moved to the front of its bucket), or null.
VO_TextureNameEntry** VO_FindTextureObject(VO_Context* context, GLuint name);
// Stores the object under the name in the current context's namespace; false when memory is
// short.
bool VO_InsertTextureObject(GLuint name, VO_TextureObject* object);
// The object of the name with one reference more, or null.
VO_TextureObject* VO_ReferenceTextureObject(VO_Context* context, GLuint name);
// Drops a reference; the last one frees the object and its levels.
void VO_ReleaseTextureObject(VO_Context* context, VO_TextureObject* object);
// Takes the name out of the hash and drops the namespace's reference on its object; false
// when the name has no object.
bool VO_DeleteTextureObject(VO_Context* context, GLuint name);

// Hands out n consecutive names into `names`; false (names all 0) when the name space is
// exhausted or memory is short.
bool VO_AllocTextureNames(VO_TextureNamespace* space, int32_t n, GLuint* names);
// Deletes the objects of [first, first + count) and takes the names out of the used list.
void VO_ReleaseTextureNames(VO_Context* context, GLuint first, uint32_t count);

// ---- Objects and bindings --------------------------------------------------------------

void VO_InitTextureObjectHeader(VO_TextureObject* object, GLuint name, int32_t targetIndex);
void VO_InitTexture(VO_Context* context, int32_t targetIndex, VO_Texture* texture);
// Frees the level images that no display list owns and clears every level entry.
void VO_FreeTextureLevels(VO_Context* context, VO_Texture* texture);

// Binds the object of the name (0: the context's default object) to the target index,
// creating it on first use.
void VO_BindTextureObject(VO_Context* context, int32_t targetIndex, GLuint name);
// Copies the live parameter record of the target index into its parameter copy.
void VO_SaveTexParams(VO_Context* context, int32_t targetIndex);

// Per-context texture state of a new context, and its teardown.
void VO_InitContextTextures(VO_Context* context);
void VO_DestroyContextTextures(VO_Context* context);

// Target index of GL_TEXTURE_1D .. GL_PROXY_TEXTURE_2D, or -1.
int32_t VO_TextureTargetIndex(GLenum target);
// Query access: the parameter copy of GL_TEXTURE_1D or GL_TEXTURE_2D, the name-and-priority
// words of any of the four targets, the bound texture and object of the four targets; null
// for other targets.
VO_TexParamCopy* VO_GetTargetTexParams(VO_Context* context, GLenum target);
GLuint* VO_GetTargetTexBinding(VO_Context* context, GLenum target);
VO_Texture* VO_GetBoundTexture(VO_Context* context, GLenum target);
VO_TextureObject* VO_GetBoundTextureObject(VO_Context* context, GLenum target);

// ---- The GL commands -------------------------------------------------------------------

void VO_GenTextures(GLsizei n, GLuint* names);
void VO_DeleteTextures(GLsizei n, const GLuint* names);
GLboolean VO_IsTexture(GLuint name);
void VO_BindTexture(GLenum target, GLuint name);
void VO_PrioritizeTextures(GLsizei n, const GLuint* names, const GLclampf* priorities);
GLboolean VO_AreTexturesResident(GLsizei n, const GLuint* names, GLboolean* residences);

// low when low > value, else value when value <= high, else high.
float VO_ClampFloat(float value, float low, float high);
