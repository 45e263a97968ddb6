// The opcodes of display-list records and the one table they come from: for each GL command
// that a list can hold, its opcode, its command, its argument bytes (VO_LIST_VARIABLE when the
// record says) and how its record is executed. The executor and size tables (list_tables.cpp)
// are generated from it.
//
// A record is an opcode word followed by the arguments, a multiple of 4 bytes: scalars one word
// each in GL order (sub-word values in the low bytes, the rest of the word zero), doubles 8
// bytes, vectors packed in their GL type and padded with zeros to a whole word.
#pragma once

#include <cstdint>

// Gives display-list records their numbers and sizes from one table that the macros below expand.
// The opcode word ties the parts together: VO_ExecuteStoredList reads it, calls that entry of
// vo_listExecTable with the address just after it, and steps on by 4 plus the bytes the executor
// returns. A returned size that differs from the stored one would make the walk take its next
// opcode from the middle of a record. The marker below is not a multiple of 4, so it equals no
// record's size; compare against it before any arithmetic, since VO_Round4 turns it into 0 by
// wrapping.
inline constexpr uint32_t VO_LIST_VARIABLE = 0xFFFFFFFFu;

// X(opcode, name, command, argument bytes, kind); kinds:
//   REISSUE  the stored arguments go to the command's slot of the context's execDispatch
//   STATE    re-issued the same way; a state command, whose compile routine this row also
//            gives: it stores the arguments in GL order (vectors by their value count)
//   SETTER   the geometry pipeline's direct vector setter of the attribute (the fast routine)
//   CUSTOM   a state command re-issued through execDispatch from a layout of its own
//            (doubles first, packed booleans, two arrays), compiled into that layout
//   OWN      an executor of its own (the nesting-aware calls, the prepared pixel record)
//   CAPTURED the client data the command read (bitmap, stipple, control points, images, array
//            elements) captured at compile time, run by the command's own VO_Execute routine
#define VO_LIST_COMMAND_OPCODES(X)                                                                \
  X(0, CALL_LIST, CallList, 4, OWN)                                                               \
  X(1, CALL_LISTS, CallLists, VO_LIST_VARIABLE, OWN)                                              \
  X(2, LIST_BASE, ListBase, 4, REISSUE)                                                           \
  X(3, BEGIN, Begin, 4, REISSUE)                                                                  \
  X(4, BITMAP, Bitmap, VO_LIST_VARIABLE, CAPTURED)                                                \
  X(5, COLOR3BV, Color3bv, 4, SETTER)                                                             \
  X(6, COLOR3DV, Color3dv, 24, SETTER)                                                            \
  X(7, COLOR3FV, Color3fv, 12, SETTER)                                                            \
  X(8, COLOR3IV, Color3iv, 12, SETTER)                                                            \
  X(9, COLOR3SV, Color3sv, 8, SETTER)                                                             \
  X(10, COLOR3UBV, Color3ubv, 4, SETTER)                                                          \
  X(11, COLOR3UIV, Color3uiv, 12, SETTER)                                                         \
  X(12, COLOR3USV, Color3usv, 8, SETTER)                                                          \
  X(13, COLOR4BV, Color4bv, 4, SETTER)                                                            \
  X(14, COLOR4DV, Color4dv, 32, SETTER)                                                           \
  X(15, COLOR4FV, Color4fv, 16, SETTER)                                                           \
  X(16, COLOR4IV, Color4iv, 16, SETTER)                                                           \
  X(17, COLOR4SV, Color4sv, 8, SETTER)                                                            \
  X(18, COLOR4UBV, Color4ubv, 4, SETTER)                                                          \
  X(19, COLOR4UIV, Color4uiv, 16, SETTER)                                                         \
  X(20, COLOR4USV, Color4usv, 8, SETTER)                                                          \
  X(21, EDGE_FLAGV, EdgeFlagv, 4, REISSUE)                                                        \
  X(22, END, End, 0, REISSUE)                                                                     \
  X(23, INDEXDV, Indexdv, 8, REISSUE)                                                             \
  X(24, INDEXFV, Indexfv, 4, REISSUE)                                                             \
  X(25, INDEXIV, Indexiv, 4, REISSUE)                                                             \
  X(26, INDEXSV, Indexsv, 4, REISSUE)                                                             \
  X(27, INDEXUBV, Indexubv, 4, REISSUE)                                                           \
  X(28, NORMAL3BV, Normal3bv, 4, SETTER)                                                          \
  X(29, NORMAL3DV, Normal3dv, 24, SETTER)                                                         \
  X(30, NORMAL3FV, Normal3fv, 12, SETTER)                                                         \
  X(31, NORMAL3IV, Normal3iv, 12, SETTER)                                                         \
  X(32, NORMAL3SV, Normal3sv, 8, SETTER)                                                          \
  X(33, RASTER_POS2DV, RasterPos2dv, 16, REISSUE)                                                 \
  X(34, RASTER_POS2FV, RasterPos2fv, 8, REISSUE)                                                  \
  X(35, RASTER_POS2IV, RasterPos2iv, 8, REISSUE)                                                  \
  X(36, RASTER_POS2SV, RasterPos2sv, 4, REISSUE)                                                  \
  X(37, RASTER_POS3DV, RasterPos3dv, 24, REISSUE)                                                 \
  X(38, RASTER_POS3FV, RasterPos3fv, 12, REISSUE)                                                 \
  X(39, RASTER_POS3IV, RasterPos3iv, 12, REISSUE)                                                 \
  X(40, RASTER_POS3SV, RasterPos3sv, 8, REISSUE)                                                  \
  X(41, RASTER_POS4DV, RasterPos4dv, 32, REISSUE)                                                 \
  X(42, RASTER_POS4FV, RasterPos4fv, 16, REISSUE)                                                 \
  X(43, RASTER_POS4IV, RasterPos4iv, 16, REISSUE)                                                 \
  X(44, RASTER_POS4SV, RasterPos4sv, 8, REISSUE)                                                  \
  X(45, RECTDV, Rectdv, 32, REISSUE)                                                              \
  X(46, RECTFV, Rectfv, 16, REISSUE)                                                              \
  X(47, RECTIV, Rectiv, 16, REISSUE)                                                              \
  X(48, RECTSV, Rectsv, 8, REISSUE)                                                               \
  X(49, TEX_COORD1DV, TexCoord1dv, 8, SETTER)                                                     \
  X(50, TEX_COORD1FV, TexCoord1fv, 4, SETTER)                                                     \
  X(51, TEX_COORD1IV, TexCoord1iv, 4, SETTER)                                                     \
  X(52, TEX_COORD1SV, TexCoord1sv, 4, SETTER)                                                     \
  X(53, TEX_COORD2DV, TexCoord2dv, 16, SETTER)                                                    \
  X(54, TEX_COORD2FV, TexCoord2fv, 8, SETTER)                                                     \
  X(55, TEX_COORD2IV, TexCoord2iv, 8, SETTER)                                                     \
  X(56, TEX_COORD2SV, TexCoord2sv, 4, SETTER)                                                     \
  X(57, TEX_COORD3DV, TexCoord3dv, 24, SETTER)                                                    \
  X(58, TEX_COORD3FV, TexCoord3fv, 12, SETTER)                                                    \
  X(59, TEX_COORD3IV, TexCoord3iv, 12, SETTER)                                                    \
  X(60, TEX_COORD3SV, TexCoord3sv, 8, SETTER)                                                     \
  X(61, TEX_COORD4DV, TexCoord4dv, 32, SETTER)                                                    \
  X(62, TEX_COORD4FV, TexCoord4fv, 16, SETTER)                                                    \
  X(63, TEX_COORD4IV, TexCoord4iv, 16, SETTER)                                                    \
  X(64, TEX_COORD4SV, TexCoord4sv, 8, SETTER)                                                     \
  X(65, VERTEX2DV, Vertex2dv, 16, SETTER)                                                         \
  X(66, VERTEX2FV, Vertex2fv, 8, SETTER)                                                          \
  X(67, VERTEX2IV, Vertex2iv, 8, SETTER)                                                          \
  X(68, VERTEX2SV, Vertex2sv, 4, SETTER)                                                          \
  X(69, VERTEX3DV, Vertex3dv, 24, SETTER)                                                         \
  X(70, VERTEX3FV, Vertex3fv, 12, SETTER)                                                         \
  X(71, VERTEX3IV, Vertex3iv, 12, SETTER)                                                         \
  X(72, VERTEX3SV, Vertex3sv, 8, SETTER)                                                          \
  X(73, VERTEX4DV, Vertex4dv, 32, SETTER)                                                         \
  X(74, VERTEX4FV, Vertex4fv, 16, SETTER)                                                         \
  X(75, VERTEX4IV, Vertex4iv, 16, SETTER)                                                         \
  X(76, VERTEX4SV, Vertex4sv, 8, SETTER)                                                          \
  X(77, CLIP_PLANE, ClipPlane, 36, CUSTOM)                                                        \
  X(78, COLOR_MATERIAL, ColorMaterial, 8, STATE)                                                  \
  X(79, CULL_FACE, CullFace, 4, STATE)                                                            \
  X(80, FOGF, Fogf, 8, STATE)                                                                     \
  X(81, FOGFV, Fogfv, VO_LIST_VARIABLE, STATE)                                                    \
  X(82, FOGI, Fogi, 8, STATE)                                                                     \
  X(83, FOGIV, Fogiv, VO_LIST_VARIABLE, STATE)                                                    \
  X(84, FRONT_FACE, FrontFace, 4, STATE)                                                          \
  X(85, HINT, Hint, 8, STATE)                                                                     \
  X(86, LIGHTF, Lightf, 12, STATE)                                                                \
  X(87, LIGHTFV, Lightfv, VO_LIST_VARIABLE, STATE)                                                \
  X(88, LIGHTI, Lighti, 12, STATE)                                                                \
  X(89, LIGHTIV, Lightiv, VO_LIST_VARIABLE, STATE)                                                \
  X(90, LIGHT_MODELF, LightModelf, 8, STATE)                                                      \
  X(91, LIGHT_MODELFV, LightModelfv, VO_LIST_VARIABLE, STATE)                                     \
  X(92, LIGHT_MODELI, LightModeli, 8, STATE)                                                      \
  X(93, LIGHT_MODELIV, LightModeliv, VO_LIST_VARIABLE, STATE)                                     \
  X(94, LINE_STIPPLE, LineStipple, 8, STATE)                                                      \
  X(95, LINE_WIDTH, LineWidth, 4, STATE)                                                          \
  X(96, MATERIALF, Materialf, 12, STATE)                                                          \
  X(97, MATERIALFV, Materialfv, VO_LIST_VARIABLE, STATE)                                          \
  X(98, MATERIALI, Materiali, 12, STATE)                                                          \
  X(99, MATERIALIV, Materialiv, VO_LIST_VARIABLE, STATE)                                          \
  X(100, POINT_SIZE, PointSize, 4, STATE)                                                         \
  X(101, POLYGON_MODE, PolygonMode, 8, STATE)                                                     \
  X(102, POLYGON_STIPPLE, PolygonStipple, VO_LIST_VARIABLE, CAPTURED)                             \
  X(103, SCISSOR, Scissor, 16, STATE)                                                             \
  X(104, SHADE_MODEL, ShadeModel, 4, STATE)                                                       \
  X(105, TEX_PARAMETERF, TexParameterf, 12, STATE)                                                \
  X(106, TEX_PARAMETERFV, TexParameterfv, VO_LIST_VARIABLE, STATE)                                \
  X(107, TEX_PARAMETERI, TexParameteri, 12, STATE)                                                \
  X(108, TEX_PARAMETERIV, TexParameteriv, VO_LIST_VARIABLE, STATE)                                \
  X(109, TEX_IMAGE1D, TexImage1D, 8, CAPTURED)                                                    \
  X(110, TEX_IMAGE2D, TexImage2D, 8, CAPTURED)                                                    \
  X(111, TEX_ENVF, TexEnvf, 12, STATE)                                                            \
  X(112, TEX_ENVFV, TexEnvfv, VO_LIST_VARIABLE, STATE)                                            \
  X(113, TEX_ENVI, TexEnvi, 12, STATE)                                                            \
  X(114, TEX_ENVIV, TexEnviv, VO_LIST_VARIABLE, STATE)                                            \
  X(115, TEX_GEND, TexGend, 16, CUSTOM)                                                           \
  X(116, TEX_GENDV, TexGendv, VO_LIST_VARIABLE, STATE)                                            \
  X(117, TEX_GENF, TexGenf, 12, STATE)                                                            \
  X(118, TEX_GENFV, TexGenfv, VO_LIST_VARIABLE, STATE)                                            \
  X(119, TEX_GENI, TexGeni, 12, STATE)                                                            \
  X(120, TEX_GENIV, TexGeniv, VO_LIST_VARIABLE, STATE)                                            \
  X(121, INIT_NAMES, InitNames, 0, STATE)                                                         \
  X(122, LOAD_NAME, LoadName, 4, STATE)                                                           \
  X(123, PASS_THROUGH, PassThrough, 4, STATE)                                                     \
  X(124, POP_NAME, PopName, 0, STATE)                                                             \
  X(125, PUSH_NAME, PushName, 4, STATE)                                                           \
  X(126, DRAW_BUFFER, DrawBuffer, 4, STATE)                                                       \
  X(127, CLEAR, Clear, 4, STATE)                                                                  \
  X(128, CLEAR_ACCUM, ClearAccum, 16, STATE)                                                      \
  X(129, CLEAR_INDEX, ClearIndex, 4, STATE)                                                       \
  X(130, CLEAR_COLOR, ClearColor, 16, STATE)                                                      \
  X(131, CLEAR_STENCIL, ClearStencil, 4, STATE)                                                   \
  X(132, CLEAR_DEPTH, ClearDepth, 8, STATE)                                                       \
  X(133, STENCIL_MASK, StencilMask, 4, STATE)                                                     \
  X(134, COLOR_MASK, ColorMask, 4, CUSTOM)                                                        \
  X(135, DEPTH_MASK, DepthMask, 4, STATE)                                                         \
  X(136, INDEX_MASK, IndexMask, 4, STATE)                                                         \
  X(137, ACCUM, Accum, 8, STATE)                                                                  \
  X(138, DISABLE, Disable, 4, STATE)                                                              \
  X(139, ENABLE, Enable, 4, STATE)                                                                \
  X(140, POP_ATTRIB, PopAttrib, 0, STATE)                                                         \
  X(141, PUSH_ATTRIB, PushAttrib, 4, STATE)                                                       \
  X(142, MAP1D, Map1d, VO_LIST_VARIABLE, CAPTURED)                                                \
  X(143, MAP1F, Map1f, VO_LIST_VARIABLE, CAPTURED)                                                \
  X(144, MAP2D, Map2d, VO_LIST_VARIABLE, CAPTURED)                                                \
  X(145, MAP2F, Map2f, VO_LIST_VARIABLE, CAPTURED)                                                \
  X(146, MAP_GRID1D, MapGrid1d, 20, CUSTOM)                                                       \
  X(147, MAP_GRID1F, MapGrid1f, 12, STATE)                                                        \
  X(148, MAP_GRID2D, MapGrid2d, 40, CUSTOM)                                                       \
  X(149, MAP_GRID2F, MapGrid2f, 24, STATE)                                                        \
  X(150, EVAL_COORD1DV, EvalCoord1dv, 8, STATE)                                                   \
  X(151, EVAL_COORD1FV, EvalCoord1fv, 4, STATE)                                                   \
  X(152, EVAL_COORD2DV, EvalCoord2dv, 16, STATE)                                                  \
  X(153, EVAL_COORD2FV, EvalCoord2fv, 8, STATE)                                                   \
  X(154, EVAL_MESH1, EvalMesh1, 12, STATE)                                                        \
  X(155, EVAL_POINT1, EvalPoint1, 4, STATE)                                                       \
  X(156, EVAL_MESH2, EvalMesh2, 20, STATE)                                                        \
  X(157, EVAL_POINT2, EvalPoint2, 8, STATE)                                                       \
  X(158, ALPHA_FUNC, AlphaFunc, 8, STATE)                                                         \
  X(159, BLEND_FUNC, BlendFunc, 8, STATE)                                                         \
  X(160, LOGIC_OP, LogicOp, 4, STATE)                                                             \
  X(161, STENCIL_FUNC, StencilFunc, 12, STATE)                                                    \
  X(162, STENCIL_OP, StencilOp, 12, STATE)                                                        \
  X(163, DEPTH_FUNC, DepthFunc, 4, STATE)                                                         \
  X(164, PIXEL_ZOOM, PixelZoom, 8, STATE)                                                         \
  X(165, PIXEL_TRANSFERF, PixelTransferf, 8, STATE)                                               \
  X(166, PIXEL_TRANSFERI, PixelTransferi, 8, STATE)                                               \
  X(167, PIXEL_MAPFV, PixelMapfv, VO_LIST_VARIABLE, STATE)                                        \
  X(168, PIXEL_MAPUIV, PixelMapuiv, VO_LIST_VARIABLE, STATE)                                      \
  X(169, PIXEL_MAPUSV, PixelMapusv, VO_LIST_VARIABLE, STATE)                                      \
  X(170, READ_BUFFER, ReadBuffer, 4, STATE)                                                       \
  X(171, COPY_PIXELS, CopyPixels, 20, STATE)                                                      \
  X(172, DRAW_PIXELS, DrawPixels, 4, OWN)                                                         \
  X(173, DEPTH_RANGE, DepthRange, 16, STATE)                                                      \
  X(174, FRUSTUM, Frustum, 48, STATE)                                                             \
  X(175, LOAD_IDENTITY, LoadIdentity, 0, STATE)                                                   \
  X(176, LOAD_MATRIXF, LoadMatrixf, 64, STATE)                                                    \
  X(177, LOAD_MATRIXD, LoadMatrixd, 128, STATE)                                                   \
  X(178, MATRIX_MODE, MatrixMode, 4, STATE)                                                       \
  X(179, MULT_MATRIXF, MultMatrixf, 64, STATE)                                                    \
  X(180, MULT_MATRIXD, MultMatrixd, 128, STATE)                                                   \
  X(181, ORTHO, Ortho, 48, STATE)                                                                 \
  X(182, POP_MATRIX, PopMatrix, 0, STATE)                                                         \
  X(183, PUSH_MATRIX, PushMatrix, 0, STATE)                                                       \
  X(184, ROTATED, Rotated, 32, STATE)                                                             \
  X(185, ROTATEF, Rotatef, 16, STATE)                                                             \
  X(186, SCALED, Scaled, 24, STATE)                                                               \
  X(187, SCALEF, Scalef, 12, STATE)                                                               \
  X(188, TRANSLATED, Translated, 24, STATE)                                                       \
  X(189, TRANSLATEF, Translatef, 12, STATE)                                                       \
  X(190, VIEWPORT, Viewport, 16, STATE)                                                           \
  X(191, POLYGON_OFFSET, PolygonOffset, 8, STATE)                                                 \
  X(192, ARRAY_ELEMENT, ArrayElement, 4, CAPTURED)                                                \
  X(193, DRAW_ARRAYS, DrawArrays, 4, CAPTURED)                                                    \
  X(194, DRAW_ELEMENTS, DrawElements, 4, CAPTURED)                                                \
  X(195, TEX_SUB_IMAGE1D, TexSubImage1D, VO_LIST_VARIABLE, CAPTURED)                              \
  X(196, TEX_SUB_IMAGE2D, TexSubImage2D, VO_LIST_VARIABLE, CAPTURED)                              \
  X(197, COPY_TEX_IMAGE1D, CopyTexImage1D, 28, STATE)                                             \
  X(198, COPY_TEX_IMAGE2D, CopyTexImage2D, 32, STATE)                                             \
  X(199, COPY_TEX_SUB_IMAGE1D, CopyTexSubImage1D, 24, STATE)                                      \
  X(200, COPY_TEX_SUB_IMAGE2D, CopyTexSubImage2D, 32, STATE)                                      \
  X(201, BIND_TEXTURE, BindTexture, 8, STATE)                                                     \
  X(202, PRIORITIZE_TEXTURES, PrioritizeTextures, VO_LIST_VARIABLE, CUSTOM)

// Turns one table row into one enumerator and drops the command, byte count and kind. Row 77
// becomes VO_OP_CLIP_PLANE = 77 with a trailing comma, which also separates the last row from the
// enumerators written by hand after it. The number is taken from the row and not from its
// position, so moving a row leaves its opcode as it was. Two rows with the same number would still
// compile here, because enumerators may share a value; keeping the numbers distinct is up to
// whoever edits the table.
#define VO_LIST_OPCODE_ENUMERATOR(opcode, name, command, bytes, kind) VO_OP_##name = opcode,
// The fixed 32-bit type matches the opcode word at the head of a record, which the walk loads as a
// uint32_t and uses as a table index without converting it. The values are array positions, so a
// change to one moves the entry of both tables that belongs to it. The numbering has gaps: 203 to
// 206, 209 and 245 have no enumerator.
enum VO_ListOpcode : uint32_t {
  // Expands to the 203 command rows, VO_OP_CALL_LIST = 0 up to VO_OP_PRIORITIZE_TEXTURES = 202.
  // The enumerators after it carry explicit values, because plain counting would go on at 203. A
  // further command row can take 203 to 206 without touching those values; a row numbered 207
  // would share its number, and so its executor and size entry, with VO_OP_PROCESS_TEXTURE_STATE.
  VO_LIST_COMMAND_OPCODES(VO_LIST_OPCODE_ENUMERATOR)
  VO_OP_PROCESS_TEXTURE_STATE = 207,
  // From 207 on the opcodes have no row in the command table, so no argument byte count is listed
  // for them there. An executor for one of them still has to return its argument bytes exactly, as
  // the walk treats these records like the others. The value after this one is written out as 210;
  // left to count by itself it would become 209.
  VO_OP_ERROR = 208,
  // A number apart from VO_OP_DRAW_PIXELS, which is row 172 of the command table. The two index
  // different entries of the executor and size tables, so a record compiled under one number is
  // never run by the entry of the other, and their argument layouts need not agree. Code that
  // looks for pixel records in a list has to test for both values.
  VO_OP_DRAW_PIXELS_PREPARED = 210,
  // Likewise apart from VO_OP_BITMAP, row 4, whose argument size is VO_LIST_VARIABLE. This is the
  // last number below the packed vertex groups: 212 is already taken by the first layout, so
  // another single opcode cannot simply be added after this one.
  VO_OP_BITMAP_PREPARED = 211,
  // Names the first of eight consecutive opcodes; the other seven have no enumerator and are
  // formed as this value plus the layout number. VO_LAYOUT_N3F_T2F_V3F is 5, so its opcode here is
  // 212 + 5 = 217, and the block ends at 219. The base must be subtracted before the layout is
  // taken from an opcode: 212 is not a multiple of 8, so the low three bits of 217 are 1 and not
  // 5.
  VO_OP_V3F = 212,  // packed vertex groups, layouts in VO_LIST_PACKED_LAYOUTS order
  // Second block of eight, 220 to 227, with the same layout order as the block at 212.
  // VO_LAYOUT_T2F_V3F is 3, which gives 223. An opcode of this block and its counterpart in the
  // first differ by 8 for the same layout, so one can be had from the other by adding or
  // subtracting VO_LIST_PACKED_LAYOUT_COUNT.
  VO_OP_RESTART_V3F = 220,
  // Third block, 228 to 235. For an opcode anywhere from 212 to 243, the distance from 212 divided
  // by 8 gives the block and the remainder gives the layout. Take 231: the distance is 19, so the
  // block is 2, this one, and the layout is 3, VO_LAYOUT_T2F_V3F; adding back, 228 + 3 = 231.
  VO_OP_REPEAT_V3F = 228,
  // Last of the four blocks, 236 to 243. Its highest opcode, 236 + 7 for
  // VO_LAYOUT_N3F_C4F_T2F_V3F, lies directly below VO_OP_SKIP, so there is no spare number between
  // them for one more layout.
  VO_OP_RUN_V3F = 236,
  // The record walk has no special case for this opcode or for another: it calls the table entry
  // and advances by 4 plus the result. An entry is therefore needed here as well, and even a
  // record without arguments moves the walk on by its opcode word. Whatever length the record
  // covers has to be in the value its executor returns.
  VO_OP_SKIP = 244,
  // Length of both tables, so a valid opcode is below 246. It is set by hand and not by counting:
  // the value after VO_OP_SKIP would be 245, and the tables thus have a slot 245 that no
  // enumerator names. The walk indexes with the stored opcode as it stands, without comparing it
  // with this bound, so the compile side must store nothing but assigned opcodes. A new opcode of
  // 246 or more needs this raised first.
  VO_LIST_OPCODE_COUNT = 246,
};
#undef VO_LIST_OPCODE_ENUMERATOR

// One more than the last row's opcode, 202. The rows run from 0 without a gap, so a loop below
// this bound meets the table's commands and none of the opcodes from 207 on. The number is not
// derived from the table: adding a row means changing it here too. It is not the length of the
// executor and size tables, which is VO_LIST_OPCODE_COUNT.
inline constexpr uint32_t VO_LIST_COMMAND_OPCODE_COUNT = 203;

// X(layout name, argument bytes of a group), layout k in this order.
#define VO_LIST_PACKED_LAYOUTS(X) \
  X(V3F, 12)                                                                                      \
  X(N3F_V3F, 28)                                                                                  \
  X(C4F_V3F, 32)                                                                                  \
  X(T2F_V3F, 24)                                                                                  \
  X(N3F_C4F_V3F, 48)                                                                              \
  X(N3F_T2F_V3F, 40)                                                                              \
  X(C4F_T2F_V3F, 44)                                                                              \
  X(N3F_C4F_T2F_V3F, 60)

// Drops the byte count and keeps the name. Unlike the opcode macro it assigns no value, so the
// position of a row in VO_LIST_PACKED_LAYOUTS is the layout's number. Swapping two rows would
// silently change which layout the opcodes from 212 to 243 stand for, and code that builds or
// reads them with a literal offset would then disagree with the enum.
#define VO_LIST_LAYOUT_ENUMERATOR(layout, bytes) VO_LAYOUT_##layout,
// Runs from VO_LAYOUT_V3F = 0 to VO_LAYOUT_N3F_C4F_T2F_V3F = 7, the offset to add to a packed base
// opcode. The byte counts in the rows exceed the bare vectors by one word for each part before the
// vertex. N3F_V3F has 28, not 12 + 12 = 24: as much as a NORMAL3FV and a VERTEX3FV record back to
// back, 16 + 16, less the leading opcode word. The longest works out the same way, 16 + 20 + 12 +
// 16 - 4 = 60. A reader that assumes tightly packed floats would find the vertex in the wrong
// place.
enum VO_ListPackedLayout : uint32_t {
  // The count follows the last row and so comes out as 8 by itself. The packed base opcodes do not
  // follow it: 212, 220, 228, 236 and the 244 of VO_OP_SKIP are spaced by 8 by hand. A ninth
  // layout would get number 8, and 212 + 8 is already VO_OP_RESTART_V3F, so the bases, VO_OP_SKIP
  // and VO_LIST_OPCODE_COUNT have to be moved along with such an addition.
  VO_LIST_PACKED_LAYOUTS(VO_LIST_LAYOUT_ENUMERATOR) VO_LIST_PACKED_LAYOUT_COUNT
};
#undef VO_LIST_LAYOUT_ENUMERATOR

// An executor performs the record whose argument area starts at `args` and returns the
// argument bytes; a size routine returns them without performing anything.
using VO_ListExecutor = uint32_t (*)(const uint8_t* args);
using VO_ListSizeRoutine = uint32_t (*)(const uint8_t* args);

// Indexed by opcode; null for unassigned opcodes. Entries 0 and 1 are set again at every
// context initialisation; nothing else changes.
extern VO_ListExecutor vo_listExecTable[VO_LIST_OPCODE_COUNT];
// Lets code step over a record without running it: the step is 4 plus what the routine returns for
// the argument address, the same sum the walk forms from an executor's result, so for one opcode
// the two must agree. For variable records the size has to come from the arguments. A CALL_LISTS
// record of 3 GL_UNSIGNED_SHORT names has 8 bytes for count and type and 6 of names rounded up to
// 8, so 16 argument bytes and 20 in all. The extern matters, since a const array at namespace
// scope otherwise has internal linkage.
extern const VO_ListSizeRoutine vo_listSizeTable[VO_LIST_OPCODE_COUNT];

// x rounded up to a whole number of words.
constexpr uint32_t VO_Round4(uint32_t x) { return (x + 3) & ~3u; }
