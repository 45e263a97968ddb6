// The vertex records of the geometry pipeline and the slot descriptors that steer them. Four
// records in the live state block receive the vertices of a primitive; each doubles as the
// holder of the current attributes, which the attribute commands write straight into the
// record that receives the next vertex. A fixed ring of slot descriptors per begin mode says
// which record takes the next vertex, which chip register set it goes to and which kick value
// starts the drawing.
//
// All words are 32 bits; colours are floats scaled by 256 in the order A, R, G, B (a colour
// index lives in the R word).
#pragma once

#include <cstddef>
#include <cstdint>

// Which of the two specular power tables of the live state a material block uses.
enum : uint32_t {
  VO_POWER_TABLE_FRONT = 0,
  VO_POWER_TABLE_BACK = 1,
};

// The material of one face of a vertex (23 words).
struct VO_MaterialBlock {
  float ambient[4];  // A, R, G, B x 256
  float specular[4];
  float emission[4];
  float diffuse[4];
  float shininess;          // 0..128
  float specularThreshold;  // the cosine below which the specular term is skipped
  float normalSign;         // +1.0; -1.0 in back blocks under two-sided lighting
  uint32_t powerTable;      // VO_POWER_TABLE_FRONT or VO_POWER_TABLE_BACK
  float colorIndexes[3];    // ambient, diffuse, specular colour index
};
static_assert(sizeof(VO_MaterialBlock) == 23 * 4);

// Image of one chip vertex register set, word for word in register order (16 words): word n
// is the register at offset 4n of the set. Words 0, 4-6 and 15 are never written from here.
struct VO_ChipImage {
  uint32_t reserved0;
  float chipS;  // texture coordinates after the texture matrix, before the range scale
  float chipT;
  uint32_t lod;  // level-of-detail word; its low four bits carry the range budget
  uint32_t reserved4[3];
  float fog;       // fog factor 0..255
  float color[4];  // A, R, G, B: the current colour, or the lit colour once lighting ran
  float window[3];  // x, y, z
  uint32_t kick;    // the kick register's position
};
static_assert(sizeof(VO_ChipImage) == 16 * 4);

struct VO_Vertex {
  uint32_t laneMask;  // the byte lane of the slot holding the record: 0xFF << 8 x slot
  float object[4];    // x, y, z, w of the glVertex call
  float texCoord[4];  // s, t, r, q
  float normal[3];
  VO_ChipImage chip;
  VO_MaterialBlock front;
  VO_MaterialBlock back;
  VO_MaterialBlock* material;  // the block lighting uses: `front` unless a face switch moved it
  float clip[4];               // clip coordinates (general path)
  float invW;
  float finalTexCoord[2];  // s, t handed to the general emitter
  float finalColor[4];     // A, R, G, B handed to the general emitter
  uint32_t outcodes;
  uint32_t edgeFlag;        // 1 or 0
  uint32_t swTexCoord[3];   // copies of chipS, chipT and lod for the software rasterizer
  float swFog;
  float rasterColor[4];     // A, R, G, B for the software rasterizer
  float swWindow[3];
};
static_assert(sizeof(VO_Vertex) == 99 * 4);
static_assert(offsetof(VO_Vertex, chip) == 12 * 4);
static_assert(offsetof(VO_Vertex, front) == 28 * 4);
static_assert(offsetof(VO_Vertex, clip) == 75 * 4);
static_assert(offsetof(VO_Vertex, edgeFlag) == 87 * 4);
static_assert(offsetof(VO_Vertex, swWindow) == 96 * 4);

// The routine that writes the extra control packets of a ring vertex (none: null).
using VO_PacketWriter = void (*)();

// One node of a primitive ring (13 words).
struct VO_SlotDescriptor {
  VO_Vertex* nextVertex;  // the record of the following vertex (always next->vertex)
  VO_SlotDescriptor* next;
  uint32_t registerSet;       // aperture address of the register set receiving this vertex
  uint32_t* controlWord;      // one of the slot control words: the kick value of this vertex
  VO_SlotDescriptor* previous;
  VO_Vertex* vertex;          // the record receiving this vertex
  VO_Vertex* previousVertex;  // the record of the preceding vertex: source of stale attributes
  uint32_t registerSetIndex;  // 0, 1 or 2
  VO_PacketWriter packetWriter;
  uint32_t provoking;    // 1: the provoking vertex of flat shading
  uint32_t completes;    // 1: a primitive may complete at this vertex
  uint32_t flipHistory;  // 1: invert the facing test made on the last three vertices
  uint32_t flipSlots;    // 1: invert the facing test made on the slots in slot order
};
static_assert(sizeof(VO_SlotDescriptor) == 13 * 4);

inline constexpr uint32_t VO_VERTEX_SLOTS = 4;
inline constexpr uint32_t VO_BEGIN_MODES = 10;  // GL_POINTS .. GL_POLYGON
inline constexpr uint32_t VO_RING_NODES = 52;   // the nodes of all ten rings
inline constexpr uint32_t VO_SLOT_CONTROL_WORDS = 8;

// A colour component of 1.0 as the vertex records keep it.
inline constexpr float VO_COLOR_ONE = 256.0f;

// Written wherever a value must never compare equal to a real one.
inline constexpr uint32_t VO_POISON = 0xDEADBEEF;

// ---- Attribute lane masks ------------------------------------------------------------------
// Byte lane i of a mask belongs to vertex slot i; an attribute bit is repeated in every lane.

inline constexpr uint32_t VO_ALL_LANES = 0x01010101;
inline constexpr uint32_t VO_ATTRIB_COLOR = 0x01010101;     // RGBA colour
inline constexpr uint32_t VO_ATTRIB_NORMAL = 0x02020202;
inline constexpr uint32_t VO_ATTRIB_INDEX = 0x04040404;     // colour index: A and R of color
inline constexpr uint32_t VO_ATTRIB_FRONT_SHININESS = 0x08080808;
inline constexpr uint32_t VO_ATTRIB_BACK_SHININESS = 0x10101010;
inline constexpr uint32_t VO_ATTRIB_TEXCOORD = 0x20202020;
inline constexpr uint32_t VO_ATTRIB_EDGEFLAG = 0x40404040;
inline constexpr uint32_t VO_ATTRIB_MATERIAL = 0x80808080;  // some material component changed
// The attributes the vertex routines copy inline; any other stale bit takes the latch.
inline constexpr uint32_t VO_ATTRIB_INLINE =
    VO_ATTRIB_COLOR | VO_ATTRIB_NORMAL | VO_ATTRIB_TEXCOORD;
inline constexpr uint32_t VO_ATTRIB_LATCHED = ~VO_ATTRIB_INLINE;  // 0xDCDCDCDC

// Material components: low nibble of a lane the front face, high nibble the back face.
inline constexpr uint32_t VO_MATERIAL_FRONT_AMBIENT = 0x01010101;
inline constexpr uint32_t VO_MATERIAL_FRONT_DIFFUSE = 0x02020202;
inline constexpr uint32_t VO_MATERIAL_FRONT_SPECULAR = 0x04040404;
inline constexpr uint32_t VO_MATERIAL_FRONT_EMISSION = 0x08080808;  // with the colour indexes
inline constexpr uint32_t VO_MATERIAL_BACK_AMBIENT = 0x10101010;
inline constexpr uint32_t VO_MATERIAL_BACK_DIFFUSE = 0x20202020;
inline constexpr uint32_t VO_MATERIAL_BACK_SPECULAR = 0x40404040;
inline constexpr uint32_t VO_MATERIAL_BACK_EMISSION = 0x80808080;

// Lane mask of vertex slot i.
inline constexpr uint32_t VO_SlotLaneMask(uint32_t slot) {
  return 0xFFu << (8 * slot);
}

// Fills a record with the GL defaults; its lane mask is left alone.
void VO_InitVertex(VO_Vertex* vertex);

// ---- Routine words the vertex path goes through ---------------------------------------------

using VO_VertexHook = void (*)();  // handles the vertex in the current record
// Completes the vertex packet: the receiving register set's address and the kick value.
using VO_PrimitiveHook = void (*)(uint32_t registerSet, uint32_t kick);
using VO_EndPrimitiveHook = void (*)();  // the tail of glEnd
using VO_FogHook = void (*)(VO_Vertex* vertex);  // the fog word of a vertex
using VO_TexCoordHook = void (*)();  // chipS, chipT and lod of the current record
using VO_LineRasterHook = void (*)(VO_Vertex* a, VO_Vertex* b);
using VO_VertexStage = void (*)();  // one stage of the lighting chain
