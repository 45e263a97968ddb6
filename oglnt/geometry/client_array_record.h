// The record of one client vertex array and the words that summarise the enabled arrays: the
// enable bits, the flags that choose the element loop, and the attribute lanes of the arrays.
#pragma once

#include <cstdint>

#include "gl11.h"

// One application array (not owned). `step` is the element step in words: the stride divided
// by 4 when given, else the array's size (edge flags and indexes 1, normals 3).
struct VO_ClientArray {
  const void* pointer;
  int32_t step;
  GLenum type;
  int32_t size;
  int32_t stride;  // bytes, as given; 0 = tightly packed
};

// vo_clientArrayEnable: one bit per enabled array.
inline constexpr uint32_t VO_ARRAY_EDGE_FLAG = 0x01;
inline constexpr uint32_t VO_ARRAY_TEXCOORD = 0x02;
inline constexpr uint32_t VO_ARRAY_COLOR = 0x04;
inline constexpr uint32_t VO_ARRAY_INDEX = 0x08;
inline constexpr uint32_t VO_ARRAY_NORMAL = 0x10;
inline constexpr uint32_t VO_ARRAY_VERTEX = 0x20;

// vo_clientArrayFlags: the same arrays re-coded for the choice of element loop. A "type" bit
// says the specialised loops cannot step the array in words: its type is not GL_FLOAT, or its
// stride is not a multiple of 4.
inline constexpr uint32_t VO_AF_EDGE_FLAG = 0x01;
inline constexpr uint32_t VO_AF_TEXCOORD = 0x02;
inline constexpr uint32_t VO_AF_COLOR3 = 0x04;
inline constexpr uint32_t VO_AF_COLOR4 = 0x08;
inline constexpr uint32_t VO_AF_INDEX = 0x10;
inline constexpr uint32_t VO_AF_NORMAL = 0x20;
inline constexpr uint32_t VO_AF_VERTEX = 0x40;
inline constexpr uint32_t VO_AF_NO_VERTEX = 0x100;
inline constexpr uint32_t VO_AF_TEXCOORD_TYPE = 0x1000000;
inline constexpr uint32_t VO_AF_COLOR_TYPE = 0x2000000;
inline constexpr uint32_t VO_AF_NORMAL_TYPE = 0x8000000;
inline constexpr uint32_t VO_AF_VERTEX_TYPE = 0x10000000;
inline constexpr uint32_t VO_AF_TEXCOORD_SIZE = 0x20000000;
inline constexpr uint32_t VO_AF_VERTEX_SIZE = 0x40000000;
// The arrays the specialised loops take; any other bit sends glDrawArrays to the general loop.
inline constexpr uint32_t VO_AF_LOOP_ARRAYS =
    VO_AF_TEXCOORD | VO_AF_COLOR3 | VO_AF_COLOR4 | VO_AF_NORMAL | VO_AF_VERTEX;

// The attribute lanes of the colour array: colour, both shininess bits and material.
inline constexpr uint32_t VO_COLOR_ARRAY_LANES = 0x99999999;
