// Texture images: the levels of a texture, the image commands and their validation, proxies,
// completeness and the float texel fetch routines.
#pragma once

#include <cstdint>

#include "gl11.h"
#include "texture_image.h"

struct VO_Context;
struct VO_Texture;
struct VO_PixelValue;
struct VO_InternalFormat;

// A new level record without texels, or null (GL_OUT_OF_MEMORY). A 1-D image (dimensions
// below 2) has inner height 1. An image made while a list is compiled belongs to that list.
VO_TextureImage* VO_CreateTextureImage(VO_Context* context, GLenum internalFormat,
                                       int32_t width, int32_t height, int32_t border,
                                       int32_t dimensions);
// Internal and base format, component sizes and float fetch routine of a level by its internal
// format's row; returns the bytes of the level's float texels.
uint32_t VO_ChooseTexelFetch(VO_TextureImage* image, const VO_InternalFormat& row);
// Frees an image no display list owns: its blocks, its board handle, the record.
void VO_FreeTextureImage(VO_Context* context, VO_TextureImage* image);
void VO_SetTextureLevel(VO_Context* context, VO_Texture* texture, VO_TextureImage* image,
                        int32_t level);
// A list-owned level is replaced by a private copy before it is written.
void VO_UnshareTextureImage(VO_Context* context, VO_Texture* texture, int32_t level);
// A private copy of an image (no owning list, no board memory), its texel blocks duplicated as
// far as memory allows; null when the record cannot be had.
VO_TextureImage* VO_CopyTextureImage(const VO_TextureImage* image);

float VO_Log2(float x);
// True when size - 2 x border is 0 or a positive power of two; else GL_INVALID_VALUE.
bool VO_CheckTexSize(int32_t size, int32_t border);
// A client format and type the image commands take.
bool VO_IsTexImageSource(GLenum format, GLenum type);
// True for a level 0 .. 10; else GL_INVALID_VALUE.
bool VO_IsTextureLevel(GLint level);
VO_Texture* VO_ValidateTexImage(VO_Context* context, GLenum target, GLint level,
                                GLenum internalFormat, GLint border, GLenum format, GLenum type,
                                int32_t dimensions);
bool VO_IsTextureComplete(VO_Context* context, const VO_Texture* texture);

// The fetch routine of a base format (bordered or not); VO_FetchTexelNone writes nothing.
VO_TexelFetch VO_TexelFetchOf(GLenum base, int32_t border);
void VO_FetchTexelNone(VO_Texture* texture, VO_TextureImage* image, int32_t row,
                       int32_t column, VO_TexelValue* out);
// One texel of a level at (row, column), -1 .. inner size for bordered levels: through the
// float texels while they exist, else from the tiles.
void VO_FetchLevelTexel(VO_Texture* texture, VO_TextureImage* image, int32_t row,
                        int32_t column, VO_TexelValue* out);

// The commands (internal dispatch slots 202, 203, 321-326).
void VO_TexImage1D(GLenum target, GLint level, GLint internalFormat, GLsizei width,
                   GLint border, GLenum format, GLenum type, const GLvoid* pixels);
void VO_TexImage2D(GLenum target, GLint level, GLint internalFormat, GLsizei width,
                   GLsizei height, GLint border, GLenum format, GLenum type,
                   const GLvoid* pixels);
void VO_TexSubImage1D(GLenum target, GLint level, GLint xoffset, GLsizei width, GLenum format,
                      GLenum type, const GLvoid* pixels);
void VO_TexSubImage2D(GLenum target, GLint level, GLint xoffset, GLint yoffset, GLsizei width,
                      GLsizei height, GLenum format, GLenum type, const GLvoid* pixels);
void VO_CopyTexImage1D(GLenum target, GLint level, GLenum internalFormat, GLint x, GLint y,
                       GLsizei width, GLint border);
void VO_CopyTexImage2D(GLenum target, GLint level, GLenum internalFormat, GLint x, GLint y,
                       GLsizei width, GLsizei height, GLint border);
void VO_CopyTexSubImage1D(GLenum target, GLint level, GLint xoffset, GLint x, GLint y,
                          GLsizei width);
void VO_CopyTexSubImage2D(GLenum target, GLint level, GLint xoffset, GLint yoffset, GLint x,
                          GLint y, GLsizei width, GLsizei height);

// ---- Images of display lists -------------------------------------------------------------------

// glTexImage1D or 2D compiled into a list: a tiled level owned by the list being compiled,
// the client pixels (under the unpack state) converted straight into its tiles. When the
// context's textureImageHook refuses the conversion the level stays without texels. Null when
// the level is too large (GL_INVALID_VALUE) or memory ran out (GL_OUT_OF_MEMORY): nothing is
// then kept.
VO_TextureImage* VO_CreateTexImageRecord(VO_Context* context, GLenum internalFormat,
                                         GLsizei width, GLsizei height, GLint border,
                                         int32_t dimensions, GLenum format, GLenum type,
                                         const GLvoid* pixels);
// List opcodes 109 and 110, {level, image}: the image becomes that level of the texture bound
// to GL_TEXTURE_1D or GL_TEXTURE_2D.
uint32_t VO_ExecuteTexImage1D(const uint8_t* args);
uint32_t VO_ExecuteTexImage2D(const uint8_t* args);
// A list lets go of one of its images. The first texture of the share group whose level holds
// it takes it over (and frees it later with its levels); any other texture holding it gets a
// copy of its own. An image no texture holds is freed.
void VO_ReleaseListTextureImage(VO_Context* context, VO_TextureImage* image);
