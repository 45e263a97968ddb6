// The value counts by pname, one table a command family.
#include "list_param_counts.h"

#include <cstddef>

namespace {

// Maps a pname to its value count by searching a small constant table linearly. Each exported
// function hands its command family's table to one shared search, which returns the matching row's
// count or a negated error code. The float, integer and double forms of a command read the same
// table, so a row added or changed there alters all of them at once. Nothing is written, so calls
// may come in any order.
struct PnameCount {
  GLenum pname;
  int32_t count;
};

// Taking the array by reference lets N be deduced, so a table can grow without a separate length
// to keep in step.
template <size_t N>
int32_t CountOf(const PnameCount (&table)[N], GLenum pname) {
  for (const PnameCount& row : table) {
    if (row.pname == pname) return row.count;
  }
  // Every count in the tables is positive, so the sign alone tells failure: GL_INVALID_ENUM is
  // 0x0500, giving -1280. A caller must test for this before using the result as a size.
  return -static_cast<int32_t>(GL_INVALID_ENUM);
}

constexpr PnameCount kFog[] = {{GL_FOG_INDEX, 1}, {GL_FOG_DENSITY, 1}, {GL_FOG_START, 1},
                               {GL_FOG_END, 1},   {GL_FOG_MODE, 1},    {GL_FOG_COLOR, 4}};
constexpr PnameCount kLight[] = {
    {GL_AMBIENT, 4},        {GL_DIFFUSE, 4},           {GL_SPECULAR, 4},
    {GL_POSITION, 4},       {GL_SPOT_DIRECTION, 3},    {GL_SPOT_EXPONENT, 1},
    {GL_SPOT_CUTOFF, 1},    {GL_CONSTANT_ATTENUATION, 1}, {GL_LINEAR_ATTENUATION, 1},
    {GL_QUADRATIC_ATTENUATION, 1}};
constexpr PnameCount kLightModel[] = {
    {GL_LIGHT_MODEL_LOCAL_VIEWER, 1}, {GL_LIGHT_MODEL_TWO_SIDE, 1}, {GL_LIGHT_MODEL_AMBIENT, 4}};
// GL_AMBIENT_AND_DIFFUSE takes 4 values, not 8, because one colour is set for both.
constexpr PnameCount kMaterial[] = {{GL_AMBIENT, 4},  {GL_DIFFUSE, 4},
                                    {GL_SPECULAR, 4}, {GL_EMISSION, 4},
                                    {GL_AMBIENT_AND_DIFFUSE, 4}, {GL_SHININESS, 1},
                                    {GL_COLOR_INDEXES, 3}};
// GL_TEXTURE_PRIORITY is not among them.
constexpr PnameCount kTexParameter[] = {{GL_TEXTURE_MAG_FILTER, 1}, {GL_TEXTURE_MIN_FILTER, 1},
                                        {GL_TEXTURE_WRAP_S, 1},     {GL_TEXTURE_WRAP_T, 1},
                                        {GL_TEXTURE_BORDER_COLOR, 4}};
constexpr PnameCount kTexEnv[] = {{GL_TEXTURE_ENV_MODE, 1}, {GL_TEXTURE_ENV_COLOR, 4}};
constexpr PnameCount kTexGen[] = {
    {GL_TEXTURE_GEN_MODE, 1}, {GL_OBJECT_PLANE, 4}, {GL_EYE_PLANE, 4}};

}  // namespace

int32_t VO_FogfvParamCount(GLenum pname) { return CountOf(kFog, pname); }
int32_t VO_FogivParamCount(GLenum pname) { return CountOf(kFog, pname); }
int32_t VO_LightfvParamCount(GLenum pname) { return CountOf(kLight, pname); }
int32_t VO_LightivParamCount(GLenum pname) { return CountOf(kLight, pname); }
int32_t VO_LightModelfvParamCount(GLenum pname) { return CountOf(kLightModel, pname); }
int32_t VO_LightModelivParamCount(GLenum pname) { return CountOf(kLightModel, pname); }
int32_t VO_MaterialfvParamCount(GLenum pname) { return CountOf(kMaterial, pname); }
int32_t VO_MaterialivParamCount(GLenum pname) { return CountOf(kMaterial, pname); }
int32_t VO_TexParameterfvParamCount(GLenum pname) { return CountOf(kTexParameter, pname); }
int32_t VO_TexParameterivParamCount(GLenum pname) { return CountOf(kTexParameter, pname); }
int32_t VO_TexEnvfvParamCount(GLenum pname) { return CountOf(kTexEnv, pname); }
int32_t VO_TexEnvivParamCount(GLenum pname) { return CountOf(kTexEnv, pname); }
// The result counts values, not bytes: GL_OBJECT_PLANE gives 4, which is 32 bytes as doubles but
// 16 as floats.
int32_t VO_TexGendvParamCount(GLenum pname) { return CountOf(kTexGen, pname); }
int32_t VO_TexGenfvParamCount(GLenum pname) { return CountOf(kTexGen, pname); }
int32_t VO_TexGenivParamCount(GLenum pname) { return CountOf(kTexGen, pname); }
