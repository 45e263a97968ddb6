// The GL 1.1 command table: the proc-table order, the dispatch slots, the stub kinds and the
// signatures that the generated stubs will take.
#include "oglnt/gl_command_table.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <type_traits>

#include "oglnt/dispatch_slots.h"
#include "win32.h"

namespace {

// The published OpenGL 1.1 client proc-table order.
const char* const kPublishedOrder[] = {
    "glNewList", "glEndList", "glCallList", "glCallLists", "glDeleteLists", "glGenLists",
    "glListBase", "glBegin", "glBitmap", "glColor3b", "glColor3bv", "glColor3d", "glColor3dv",
    "glColor3f", "glColor3fv", "glColor3i", "glColor3iv", "glColor3s", "glColor3sv", "glColor3ub",
    "glColor3ubv", "glColor3ui", "glColor3uiv", "glColor3us", "glColor3usv", "glColor4b",
    "glColor4bv", "glColor4d", "glColor4dv", "glColor4f", "glColor4fv", "glColor4i", "glColor4iv",
    "glColor4s", "glColor4sv", "glColor4ub", "glColor4ubv", "glColor4ui", "glColor4uiv",
    "glColor4us", "glColor4usv", "glEdgeFlag", "glEdgeFlagv", "glEnd", "glIndexd", "glIndexdv",
    "glIndexf", "glIndexfv", "glIndexi", "glIndexiv", "glIndexs", "glIndexsv", "glNormal3b",
    "glNormal3bv", "glNormal3d", "glNormal3dv", "glNormal3f", "glNormal3fv", "glNormal3i",
    "glNormal3iv", "glNormal3s", "glNormal3sv", "glRasterPos2d", "glRasterPos2dv", "glRasterPos2f",
    "glRasterPos2fv", "glRasterPos2i", "glRasterPos2iv", "glRasterPos2s", "glRasterPos2sv",
    "glRasterPos3d", "glRasterPos3dv", "glRasterPos3f", "glRasterPos3fv", "glRasterPos3i",
    "glRasterPos3iv", "glRasterPos3s", "glRasterPos3sv", "glRasterPos4d", "glRasterPos4dv",
    "glRasterPos4f", "glRasterPos4fv", "glRasterPos4i", "glRasterPos4iv", "glRasterPos4s",
    "glRasterPos4sv", "glRectd", "glRectdv", "glRectf", "glRectfv", "glRecti", "glRectiv",
    "glRects", "glRectsv", "glTexCoord1d", "glTexCoord1dv", "glTexCoord1f", "glTexCoord1fv",
    "glTexCoord1i", "glTexCoord1iv", "glTexCoord1s", "glTexCoord1sv", "glTexCoord2d",
    "glTexCoord2dv", "glTexCoord2f", "glTexCoord2fv", "glTexCoord2i", "glTexCoord2iv",
    "glTexCoord2s", "glTexCoord2sv", "glTexCoord3d", "glTexCoord3dv", "glTexCoord3f",
    "glTexCoord3fv", "glTexCoord3i", "glTexCoord3iv", "glTexCoord3s", "glTexCoord3sv",
    "glTexCoord4d", "glTexCoord4dv", "glTexCoord4f", "glTexCoord4fv", "glTexCoord4i",
    "glTexCoord4iv", "glTexCoord4s", "glTexCoord4sv", "glVertex2d", "glVertex2dv", "glVertex2f",
    "glVertex2fv", "glVertex2i", "glVertex2iv", "glVertex2s", "glVertex2sv", "glVertex3d",
    "glVertex3dv", "glVertex3f", "glVertex3fv", "glVertex3i", "glVertex3iv", "glVertex3s",
    "glVertex3sv", "glVertex4d", "glVertex4dv", "glVertex4f", "glVertex4fv", "glVertex4i",
    "glVertex4iv", "glVertex4s", "glVertex4sv", "glClipPlane", "glColorMaterial", "glCullFace",
    "glFogf", "glFogfv", "glFogi", "glFogiv", "glFrontFace", "glHint", "glLightf", "glLightfv",
    "glLighti", "glLightiv", "glLightModelf", "glLightModelfv", "glLightModeli", "glLightModeliv",
    "glLineStipple", "glLineWidth", "glMaterialf", "glMaterialfv", "glMateriali", "glMaterialiv",
    "glPointSize", "glPolygonMode", "glPolygonStipple", "glScissor", "glShadeModel",
    "glTexParameterf", "glTexParameterfv", "glTexParameteri", "glTexParameteriv", "glTexImage1D",
    "glTexImage2D", "glTexEnvf", "glTexEnvfv", "glTexEnvi", "glTexEnviv", "glTexGend", "glTexGendv",
    "glTexGenf", "glTexGenfv", "glTexGeni", "glTexGeniv", "glFeedbackBuffer", "glSelectBuffer",
    "glRenderMode", "glInitNames", "glLoadName", "glPassThrough", "glPopName", "glPushName",
    "glDrawBuffer", "glClear", "glClearAccum", "glClearIndex", "glClearColor", "glClearStencil",
    "glClearDepth", "glStencilMask", "glColorMask", "glDepthMask", "glIndexMask", "glAccum",
    "glDisable", "glEnable", "glFinish", "glFlush", "glPopAttrib", "glPushAttrib", "glMap1d",
    "glMap1f", "glMap2d", "glMap2f", "glMapGrid1d", "glMapGrid1f", "glMapGrid2d", "glMapGrid2f",
    "glEvalCoord1d", "glEvalCoord1dv", "glEvalCoord1f", "glEvalCoord1fv", "glEvalCoord2d",
    "glEvalCoord2dv", "glEvalCoord2f", "glEvalCoord2fv", "glEvalMesh1", "glEvalPoint1",
    "glEvalMesh2", "glEvalPoint2", "glAlphaFunc", "glBlendFunc", "glLogicOp", "glStencilFunc",
    "glStencilOp", "glDepthFunc", "glPixelZoom", "glPixelTransferf", "glPixelTransferi",
    "glPixelStoref", "glPixelStorei", "glPixelMapfv", "glPixelMapuiv", "glPixelMapusv",
    "glReadBuffer", "glCopyPixels", "glReadPixels", "glDrawPixels", "glGetBooleanv",
    "glGetClipPlane", "glGetDoublev", "glGetError", "glGetFloatv", "glGetIntegerv", "glGetLightfv",
    "glGetLightiv", "glGetMapdv", "glGetMapfv", "glGetMapiv", "glGetMaterialfv", "glGetMaterialiv",
    "glGetPixelMapfv", "glGetPixelMapuiv", "glGetPixelMapusv", "glGetPolygonStipple", "glGetString",
    "glGetTexEnvfv", "glGetTexEnviv", "glGetTexGendv", "glGetTexGenfv", "glGetTexGeniv",
    "glGetTexImage", "glGetTexParameterfv", "glGetTexParameteriv", "glGetTexLevelParameterfv",
    "glGetTexLevelParameteriv", "glIsEnabled", "glIsList", "glDepthRange", "glFrustum",
    "glLoadIdentity", "glLoadMatrixf", "glLoadMatrixd", "glMatrixMode", "glMultMatrixf",
    "glMultMatrixd", "glOrtho", "glPopMatrix", "glPushMatrix", "glRotated", "glRotatef", "glScaled",
    "glScalef", "glTranslated", "glTranslatef", "glViewport", "glArrayElement", "glBindTexture",
    "glColorPointer", "glDisableClientState", "glDrawArrays", "glDrawElements", "glEdgeFlagPointer",
    "glEnableClientState", "glIndexPointer", "glIndexub", "glIndexubv", "glInterleavedArrays",
    "glNormalPointer", "glPolygonOffset", "glTexCoordPointer", "glVertexPointer",
    "glAreTexturesResident", "glCopyTexImage1D", "glCopyTexImage2D", "glCopyTexSubImage1D",
    "glCopyTexSubImage2D", "glDeleteTextures", "glGenTextures", "glGetPointerv", "glIsTexture",
    "glPrioritizeTextures", "glTexSubImage1D", "glTexSubImage2D", "glPopClientAttrib",
    "glPushClientAttrib",
};

// A linear search by exact name that returns null for an unknown command. Callers test the result
// before they read the slot.
const VO_GlCommand* FindCommand(const char* name) {
  for (const VO_GlCommand& command : vo_glCommands)
    if (std::strcmp(command.name, name) == 0) return &command;
  return nullptr;
}

TEST(GlCommandTable, FollowsThePublishedProcTableOrder) {
  // Both sizes are asserted before the loop, because one index runs through both arrays and a
  // shorter one would be read past its end.
  ASSERT_EQ(std::size(kPublishedOrder), VO_GL_COMMAND_COUNT);
  ASSERT_EQ(std::size(vo_glCommands), VO_GL_COMMAND_COUNT);
  for (uint32_t i = 0; i < VO_GL_COMMAND_COUNT; ++i)
    EXPECT_STREQ(vo_glCommands[i].name, kPublishedOrder[i]) << "proc-table entry " << i;
}

// Each row checks two sources against one literal number: the generated enumeration and the slot
// stored in the command table. Were they compared just with each other, a shift common to both
// would pass.
struct SlotCase {
  uint32_t enumerated;  // the generated VO_SLOT_ value
  uint32_t slot;        // the slot it must have
  const char* command;
};

// Slots where the driver's order departs from the proc-table order or from a plain pattern:
// the start and end of each run, the runs whose forms are shuffled, and the isolated commands.
const SlotCase kTellingSlots[] = {
    {VO_SLOT_Begin, 0, "glBegin"},
    {VO_SLOT_End, 1, "glEnd"},
    {VO_SLOT_Vertex2f, 2, "glVertex2f"},
    {VO_SLOT_Vertex2d, 4, "glVertex2d"},
    {VO_SLOT_Vertex3f, 10, "glVertex3f"},
    {VO_SLOT_Vertex4sv, 25, "glVertex4sv"},
    {VO_SLOT_Normal3f, 26, "glNormal3f"},
    {VO_SLOT_Normal3b, 34, "glNormal3b"},
    {VO_SLOT_Normal3bv, 35, "glNormal3bv"},
    {VO_SLOT_Color3f, 36, "glColor3f"},
    {VO_SLOT_Color3b, 44, "glColor3b"},
    {VO_SLOT_Color3usv, 51, "glColor3usv"},
    {VO_SLOT_Color4d, 52, "glColor4d"},
    {VO_SLOT_Color4f, 54, "glColor4f"},
    {VO_SLOT_Color4usv, 67, "glColor4usv"},
    {VO_SLOT_Clear, 68, "glClear"},
    {VO_SLOT_TexCoord1f, 69, "glTexCoord1f"},
    {VO_SLOT_TexCoord1s, 73, "glTexCoord1s"},
    {VO_SLOT_TexCoord1i, 75, "glTexCoord1i"},
    {VO_SLOT_TexCoord2s, 77, "glTexCoord2s"},
    {VO_SLOT_TexCoord2f, 81, "glTexCoord2f"},
    {VO_SLOT_TexCoord4i, 97, "glTexCoord4i"},
    {VO_SLOT_TexCoord4s, 98, "glTexCoord4s"},
    {VO_SLOT_TexCoord4iv, 99, "glTexCoord4iv"},
    {VO_SLOT_TexCoord4sv, 100, "glTexCoord4sv"},
    {VO_SLOT_Materialf, 101, "glMaterialf"},
    {VO_SLOT_Materialfv, 103, "glMaterialfv"},
    {VO_SLOT_CallList, 105, "glCallList"},
    {VO_SLOT_Enable, 107, "glEnable"},
    {VO_SLOT_Disable, 108, "glDisable"},
    {VO_SLOT_Scaled, 111, "glScaled"},
    {VO_SLOT_Scalef, 112, "glScalef"},
    {VO_SLOT_NewList, 123, "glNewList"},
    {VO_SLOT_EndList, 124, "glEndList"},
    {VO_SLOT_Indexf, 141, "glIndexf"},
    {VO_SLOT_Indexsv, 148, "glIndexsv"},
    {VO_SLOT_EdgeFlag, 150, "glEdgeFlag"},
    {VO_SLOT_TexGend, 152, "glTexGend"},
    {VO_SLOT_TexGendv, 155, "glTexGendv"},
    {VO_SLOT_Map1f, 158, "glMap1f"},
    {VO_SLOT_ClearDepth, 166, "glClearDepth"},
    {VO_SLOT_ClearAccum, 170, "glClearAccum"},
    {VO_SLOT_PixelStorei, 190, "glPixelStorei"},
    {VO_SLOT_PixelStoref, 191, "glPixelStoref"},
    {VO_SLOT_PixelMapuiv, 194, "glPixelMapuiv"},
    {VO_SLOT_Bitmap, 199, "glBitmap"},
    {VO_SLOT_ReadPixels, 200, "glReadPixels"},
    {VO_SLOT_Accum, 201, "glAccum"},
    {VO_SLOT_TexEnvi, 208, "glTexEnvi"},
    {VO_SLOT_TexEnvf, 209, "glTexEnvf"},
    {VO_SLOT_Rectf, 212, "glRectf"},
    {VO_SLOT_RasterPos2f, 220, "glRasterPos2f"},
    {VO_SLOT_RasterPos3f, 228, "glRasterPos3f"},
    {VO_SLOT_RasterPos4f, 232, "glRasterPos4f"},
    {VO_SLOT_RasterPos3i, 236, "glRasterPos3i"},
    {VO_SLOT_RasterPos4sv, 243, "glRasterPos4sv"},
    {VO_SLOT_EvalCoord2f, 244, "glEvalCoord2f"},
    {VO_SLOT_EvalCoord1f, 248, "glEvalCoord1f"},
    {VO_SLOT_EvalCoord1dv, 251, "glEvalCoord1dv"},
    {VO_SLOT_EvalPoint1, 252, "glEvalPoint1"},
    {VO_SLOT_EvalMesh2, 255, "glEvalMesh2"},
    {VO_SLOT_PushAttrib, 256, "glPushAttrib"},
    {VO_SLOT_FeedbackBuffer, 259, "glFeedbackBuffer"},
    {VO_SLOT_SelectBuffer, 264, "glSelectBuffer"},
    {VO_SLOT_GenLists, 265, "glGenLists"},
    {VO_SLOT_ListBase, 268, "glListBase"},
    {VO_SLOT_RenderMode, 271, "glRenderMode"},
    {VO_SLOT_IsEnabled, 272, "glIsEnabled"},
    {VO_SLOT_GetBooleanv, 273, "glGetBooleanv"},
    {VO_SLOT_GetClipPlane, 277, "glGetClipPlane"},
    {VO_SLOT_GetTexGendv, 286, "glGetTexGendv"},
    {VO_SLOT_GetTexImage, 297, "glGetTexImage"},
    {VO_SLOT_GetString, 299, "glGetString"},
    {VO_SLOT_GetError, 300, "glGetError"},
    {VO_SLOT_Hint, 301, "glHint"},
    {VO_SLOT_DrawPixels, 306, "glDrawPixels"},
    {VO_SLOT_PolygonOffset, 317, "glPolygonOffset"},
    {VO_SLOT_ArrayElement, 318, "glArrayElement"},
    {VO_SLOT_TexSubImage1D, 321, "glTexSubImage1D"},
    {VO_SLOT_BindTexture, 327, "glBindTexture"},
    {VO_SLOT_PrioritizeTextures, 328, "glPrioritizeTextures"},
};

// Slot numbers cannot be derived from table positions. The proc table lists glVertex2d before
// glVertex2f, for example, while the slots put glVertex2f at 2 and glVertex2d at 4.
TEST(GlCommandTable, TellingCommandsSitInTheDriversSlotOrder) {
  for (const SlotCase& c : kTellingSlots) {
    // Names the command in each failure, since the comparisons below would otherwise print bare
    // numbers.
    SCOPED_TRACE(c.command);
    EXPECT_EQ(c.enumerated, c.slot);
    const VO_GlCommand* command = FindCommand(c.command);
    // A fatal check, because the next line reads through the pointer. It ends the whole test, so
    // the rows after a missing command are not examined.
    ASSERT_NE(command, nullptr);
    EXPECT_EQ(command->slot, c.slot);
  }
}

TEST(GlCommandTable, CommandsAnsweredOutsideTheTablesHaveNoSlot) {
  // These ten are samples. The number of commands without a slot is held by the slot count further
  // down: 336 commands less 316 with a slot leaves 20.
  for (const char* name : {"glFinish", "glFlush", "glColorPointer", "glGetPointerv",
                           "glInterleavedArrays", "glDeleteTextures", "glIsTexture",
                           "glAreTexturesResident", "glIndexub", "glPushClientAttrib"}) {
    const VO_GlCommand* command = FindCommand(name);
    ASSERT_NE(command, nullptr) << name;
    EXPECT_EQ(command->slot, VO_NO_SLOT) << name;
  }
}

TEST(GlCommandTable, UnusedSlotsCarryNoCommand) {
  // Slots count from 0, so the last one is 328, which glPrioritizeTextures holds.
  EXPECT_EQ(VO_SLOT_COUNT, 329u);
  // The set drops order and duplicates. A slot listed twice would go unnoticed here, but it would
  // upset the count in the next test, which uses the size of the array itself.
  std::set<uint32_t> unused(std::begin(vo_unusedSlots), std::end(vo_unusedSlots));
  EXPECT_EQ(unused, (std::set<uint32_t>{149, 269, 270, 307, 308, 309, 310, 311, 312, 313, 314,
                                        315, 316}));
  // Commands without a slot pass as well, because VO_NO_SLOT is not among the thirteen numbers.
  for (const VO_GlCommand& command : vo_glCommands)
    EXPECT_EQ(unused.count(command.slot), 0u) << command.name;
}

// The generated enumeration holds exactly the commands that have a slot.
#define COUNT_SLOTTED(name, result, parameters, arguments, kind, slot) VO_IF_SLOTTED(slot, +1)
// The command list expands to 0 +1 +1 and so on, with nothing added for a command that has no
// slot. The leading 0 keeps the expression valid even if no command added a term. The sum is a
// compile-time constant taken from the list macro, independent of the array that the test walks.
constexpr int kSlottedCommands = 0 VO_GL_COMMANDS(COUNT_SLOTTED);
#undef COUNT_SLOTTED

// The proof is by counting. There are 329 - 13 = 316 commands with a slot, their slots are
// distinct and below 329, and the test before this one keeps them off the unused slots. So each of
// the 316 remaining slots has exactly one command.
TEST(GlCommandTable, EverySlotButTheUnusedOnesHasOneCommand) {
  EXPECT_EQ(kSlottedCommands, static_cast<int>(VO_SLOT_COUNT - std::size(vo_unusedSlots)));
  std::set<uint32_t> seen;
  for (const VO_GlCommand& command : vo_glCommands) {
    // Commands without a slot share the value VO_NO_SLOT, so they would fail both the range check
    // and the uniqueness check.
    if (command.slot == VO_NO_SLOT) continue;
    EXPECT_LT(command.slot, VO_SLOT_COUNT) << command.name;
    // The second member of the insert result is false when the slot was already taken, so the
    // failure names the later of the two commands.
    EXPECT_TRUE(seen.insert(command.slot).second) << command.name << " shares its slot";
  }
  // Ties the array walked at run time to the count made from the macro list.
  EXPECT_EQ(seen.size(), static_cast<size_t>(kSlottedCommands));
}

// The stub kinds as the driver's entry points are listed: the direct and the ignored
// commands by name, the fast path as every Color, Normal3, TexCoord and Vertex form, the
// table stubs as the rest.
const char* const kDirectCommands[] = {
    "glNewList", "glEndList", "glDeleteLists", "glGenLists", "glIsList", "glFeedbackBuffer",
    "glSelectBuffer", "glRenderMode", "glFinish", "glFlush", "glPixelStoref", "glPixelStorei",
    "glReadPixels", "glGetBooleanv", "glGetClipPlane", "glGetDoublev", "glGetError",
    "glGetFloatv", "glGetIntegerv", "glGetLightfv", "glGetLightiv", "glGetMapdv", "glGetMapfv",
    "glGetMapiv", "glGetMaterialfv", "glGetMaterialiv", "glGetPixelMapfv", "glGetPixelMapuiv",
    "glGetPixelMapusv", "glGetPolygonStipple", "glGetTexEnvfv", "glGetTexEnviv",
    "glGetTexGendv", "glGetTexGenfv", "glGetTexGeniv", "glGetTexImage", "glGetTexParameterfv",
    "glGetTexParameteriv", "glGetTexLevelParameterfv", "glGetTexLevelParameteriv",
    "glGetString", "glIsEnabled", "glColorPointer", "glEdgeFlagPointer", "glIndexPointer",
    "glNormalPointer", "glTexCoordPointer", "glVertexPointer", "glInterleavedArrays",
    "glEnableClientState", "glDisableClientState", "glGetPointerv", "glDeleteTextures",
    "glGenTextures", "glIsTexture",
    // Answered by the texture code rather than ignored.
    "glAreTexturesResident",
};
const char* const kIgnoredCommands[] = {"glHint", "glIndexub", "glIndexubv", "glPopClientAttrib",
                                        "glPushClientAttrib"};

// The digit in glColor3, glColor4 and glNormal3 keeps out glColorMask, glColorMaterial and
// glNormalPointer. The TexCoord and Vertex prefixes carry no digit, so glTexCoordPointer and
// glVertexPointer need the suffix test. The index and edge flag commands do not match and count as
// table stubs.
bool IsVertexAttribute(const std::string& name) {
  for (const char* family : {"glColor3", "glColor4", "glNormal3", "glTexCoord", "glVertex"})
    if (name.starts_with(family) && !name.ends_with("Pointer")) return true;
  return false;
}

// The explicit lists are searched before the name pattern, and whatever matches neither is a table
// stub. glHint thus gives NOOP, glVertex3fv FAST and glIndexd TABLE. The kind does not follow from
// the slot: glNewList is DIRECT and glHint is NOOP, yet both have slots.
VO_StubKind ListedKind(const char* name) {
  for (const char* direct : kDirectCommands)
    if (std::strcmp(direct, name) == 0) return VO_StubKind::DIRECT;
  for (const char* ignored : kIgnoredCommands)
    if (std::strcmp(ignored, name) == 0) return VO_StubKind::NOOP;
  return IsVertexAttribute(name) ? VO_StubKind::FAST : VO_StubKind::TABLE;
}

TEST(GlCommandTable, StubKindsFollowTheEntryPointLists) {
  // A misspelt entry in these lists would match no command and silently have no effect in
  // ListedKind, so each name has to exist in the table.
  for (const char* name : kDirectCommands) EXPECT_NE(FindCommand(name), nullptr) << name;
  for (const char* name : kIgnoredCommands) EXPECT_NE(FindCommand(name), nullptr) << name;
  // Indexed by the enumerator's value, so the kinds must stay within 0 to 3. A fifth kind would
  // need a larger array.
  int counts[4] = {};
  for (const VO_GlCommand& command : vo_glCommands) {
    EXPECT_EQ(command.kind, ListedKind(command.name)) << command.name;
    ++counts[static_cast<int>(command.kind)];
  }
  // The rest of the table: 336 - 98 - 56 - 5 = 177. The fixed totals catch a command whose kind
  // changed in the table and in the lists here together.
  EXPECT_EQ(counts[static_cast<int>(VO_StubKind::TABLE)], 177);
  // 16 Color3, 16 Color4, 10 Normal3, 32 TexCoord and 24 Vertex forms. TexCoord, for example, has
  // 4 sizes, 4 types and a scalar and a vector form of each.
  EXPECT_EQ(counts[static_cast<int>(VO_StubKind::FAST)], 98);
  EXPECT_EQ(counts[static_cast<int>(VO_StubKind::DIRECT)], 56);
  EXPECT_EQ(counts[static_cast<int>(VO_StubKind::NOOP)], 5);
}

// Signatures the generated stubs take: a wrong parameter type or count would make a stdcall
// stub pop the wrong number of bytes, a wrong result type hand back garbage.
#define PROC_TYPE(name, result, parameters, arguments, kind, slot) \
  using Proc##name = result(APIENTRY*) parameters;
// Makes one function pointer alias for each command, named without the gl prefix, such as
// ProcGetString. The parameters argument brings its own parentheses, so it can follow the calling
// convention directly. The aliases are used at compile time alone, and a wrong entry in the list
// stops the build.
VO_GL_COMMANDS(PROC_TYPE)
#undef PROC_TYPE

template <typename Proc, typename Expected>
constexpr bool kSignatureIs = std::is_same_v<Proc, Expected>;

// The const of the result belongs to the type, so a table entry that returned a plain GLubyte
// pointer would not match.
static_assert(kSignatureIs<ProcGetString, const GLubyte*(APIENTRY*)(GLenum)>);
static_assert(kSignatureIs<ProcGetError, GLenum(APIENTRY*)()>);
// The result is signed because GL reports an overflowed selection or feedback buffer as -1. GLuint
// has the same size, but is_same still tells the two apart.
static_assert(kSignatureIs<ProcRenderMode, GLint(APIENTRY*)(GLenum)>);
static_assert(kSignatureIs<ProcGenLists, GLuint(APIENTRY*)(GLsizei)>);
// GLboolean is a single byte. A stub declared with a wider result would make callers read bits
// that the driver never set.
static_assert(kSignatureIs<ProcIsList, GLboolean(APIENTRY*)(GLuint)>);
static_assert(kSignatureIs<ProcIsEnabled, GLboolean(APIENTRY*)(GLenum)>);
static_assert(kSignatureIs<ProcIsTexture, GLboolean(APIENTRY*)(GLuint)>);
// The names are input and const, while the residences are written by the call and so are not.
static_assert(kSignatureIs<ProcAreTexturesResident,
                           GLboolean(APIENTRY*)(GLsizei, const GLuint*, GLboolean*)>);
static_assert(kSignatureIs<ProcCallLists, void(APIENTRY*)(GLsizei, GLenum, const GLvoid*)>);
// With 32-bit stdcall these seven arguments take 28 bytes. The four floats are no wider than the
// integers, so a mix-up among them would leave the byte count right and pass wrong values.
static_assert(kSignatureIs<ProcBitmap, void(APIENTRY*)(GLsizei, GLsizei, GLfloat, GLfloat,
                                                       GLfloat, GLfloat, const GLubyte*)>);
// The third parameter, the internal format, is a GLint here but a GLenum in glCopyTexImage2D
// below. Copying one signature to the other would therefore fail.
static_assert(kSignatureIs<ProcTexImage2D, void(APIENTRY*)(GLenum, GLint, GLint, GLsizei, GLsizei,
                                                           GLint, GLenum, GLenum, const GLvoid*)>);
static_assert(kSignatureIs<ProcCopyTexImage2D, void(APIENTRY*)(GLenum, GLint, GLenum, GLint,
                                                               GLint, GLsizei, GLsizei, GLint)>);
static_assert(kSignatureIs<ProcTexSubImage1D, void(APIENTRY*)(GLenum, GLint, GLint, GLsizei,
                                                              GLenum, GLenum, const GLvoid*)>);
// The doubles take two stack words each: four of them and six single words make 32 + 24 = 56
// bytes. The float form of the command would pop fewer.
static_assert(kSignatureIs<ProcMap2d, void(APIENTRY*)(GLenum, GLdouble, GLdouble, GLint, GLint,
                                                      GLdouble, GLdouble, GLint, GLint,
                                                      const GLdouble*)>);
static_assert(kSignatureIs<ProcMapGrid2f, void(APIENTRY*)(GLint, GLfloat, GLfloat, GLint, GLfloat,
                                                          GLfloat)>);
static_assert(kSignatureIs<ProcFrustum, void(APIENTRY*)(GLdouble, GLdouble, GLdouble, GLdouble,
                                                        GLdouble, GLdouble)>);
// A GLushort still fills a whole four-byte stack word, so a widened parameter would not change the
// bytes popped. The type comparison is what notices it.
static_assert(kSignatureIs<ProcLineStipple, void(APIENTRY*)(GLint, GLushort)>);
static_assert(kSignatureIs<ProcRectsv, void(APIENTRY*)(const GLshort*, const GLshort*)>);
static_assert(kSignatureIs<ProcColor4ub, void(APIENTRY*)(GLubyte, GLubyte, GLubyte, GLubyte)>);
// Signed and unsigned shorts have the same size, so a mix-up would show just as wrong colours for
// values above 32767.
static_assert(kSignatureIs<ProcColor3usv, void(APIENTRY*)(const GLushort*)>);
static_assert(kSignatureIs<ProcNormal3b, void(APIENTRY*)(GLbyte, GLbyte, GLbyte)>);
static_assert(kSignatureIs<ProcTexCoord4s, void(APIENTRY*)(GLshort, GLshort, GLshort, GLshort)>);
static_assert(kSignatureIs<ProcVertex3f, void(APIENTRY*)(GLfloat, GLfloat, GLfloat)>);
static_assert(kSignatureIs<ProcVertex4d, void(APIENTRY*)(GLdouble, GLdouble, GLdouble, GLdouble)>);
// An ignored command needs its exact signature too: its stub does nothing else, but it still has
// to pop the argument of a stdcall.
static_assert(kSignatureIs<ProcIndexub, void(APIENTRY*)(GLubyte)>);
// GLboolean and GLubyte are both unsigned char, so this check cannot tell one from the other. The
// same holds for GLbitfield and GLenum in the next lines, which are both unsigned int.
static_assert(kSignatureIs<ProcEdgeFlagv, void(APIENTRY*)(const GLboolean*)>);
static_assert(kSignatureIs<ProcClear, void(APIENTRY*)(GLbitfield)>);
static_assert(kSignatureIs<ProcPushClientAttrib, void(APIENTRY*)(GLbitfield)>);
static_assert(kSignatureIs<ProcTexGend, void(APIENTRY*)(GLenum, GLenum, GLdouble)>);
static_assert(kSignatureIs<ProcPixelMapusv, void(APIENTRY*)(GLenum, GLsizei, const GLushort*)>);
// The last pointer is not const, because the pixels are written through it, in contrast to the
// image uploads above.
static_assert(kSignatureIs<ProcReadPixels, void(APIENTRY*)(GLint, GLint, GLsizei, GLsizei, GLenum,
                                                           GLenum, GLvoid*)>);
// Feedback takes a type between size and buffer and selection does not, so the two stubs pop 12
// and 8 bytes.
static_assert(kSignatureIs<ProcFeedbackBuffer, void(APIENTRY*)(GLsizei, GLenum, GLfloat*)>);
static_assert(kSignatureIs<ProcSelectBuffer, void(APIENTRY*)(GLsizei, GLuint*)>);
static_assert(kSignatureIs<ProcGetPointerv, void(APIENTRY*)(GLenum, GLvoid**)>);
static_assert(kSignatureIs<ProcGetTexLevelParameterfv,
                           void(APIENTRY*)(GLenum, GLint, GLenum, GLfloat*)>);
// GLclampf is the same type as GLfloat, so what this line pins is the order of the parameters and
// the const on both arrays.
static_assert(kSignatureIs<ProcPrioritizeTextures,
                           void(APIENTRY*)(GLsizei, const GLuint*, const GLclampf*)>);
static_assert(kSignatureIs<ProcColorPointer,
                           void(APIENTRY*)(GLint, GLenum, GLsizei, const GLvoid*)>);
static_assert(kSignatureIs<ProcDrawElements,
                           void(APIENTRY*)(GLenum, GLsizei, GLenum, const GLvoid*)>);
static_assert(kSignatureIs<ProcEvalCoord2dv, void(APIENTRY*)(const GLdouble*)>);
// No parameters and no result, the smallest case: the stub must pop nothing.
static_assert(kSignatureIs<ProcEndList, void(APIENTRY*)()>);

}  // namespace
