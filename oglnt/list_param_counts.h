// How many values a pname of a vector state command takes, for the compile routines, the
// executors and the record sizes of lists. Each looks at the pname only; a pname the command
// does not take gives -GL_INVALID_ENUM. The integer form of each pair answers as the float one.
#pragma once

#include <cstdint>

#include "gl11.h"

int32_t VO_FogfvParamCount(GLenum pname);
int32_t VO_FogivParamCount(GLenum pname);
int32_t VO_LightfvParamCount(GLenum pname);
int32_t VO_LightivParamCount(GLenum pname);
int32_t VO_LightModelfvParamCount(GLenum pname);
int32_t VO_LightModelivParamCount(GLenum pname);
int32_t VO_MaterialfvParamCount(GLenum pname);
int32_t VO_MaterialivParamCount(GLenum pname);
int32_t VO_TexParameterfvParamCount(GLenum pname);
int32_t VO_TexParameterivParamCount(GLenum pname);
int32_t VO_TexEnvfvParamCount(GLenum pname);
int32_t VO_TexEnvivParamCount(GLenum pname);
int32_t VO_TexGendvParamCount(GLenum pname);
int32_t VO_TexGenfvParamCount(GLenum pname);
int32_t VO_TexGenivParamCount(GLenum pname);
