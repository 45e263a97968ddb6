// The default state of a new context, value by value: the context record's GL state and the
// saved copy of the live block that its first make-current loads, for an RGBA double-buffered
// and a colour-index single-buffered pixel format; the level-of-detail factor from the
// environment.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "context_fixture.h"
#include "kernel32.h"
#include "list.h"
#include "texture_objects.h"
#include "thread_info.h"

namespace {

using context_test::kIndexSingle12;
using context_test::kRgbaFull;

// Creates one RGBA and one colour-index context and compares their freshly built state with tables
// of expected values, without making either current. A table row pairs a small reader function
// with the value for each context, and one loop applies a whole table to both. Pointers, strings
// and command buffer addresses do not fit such a row and have tests of their own. Derived fixtures
// change the board's configuration or the environment: the first is needed before the contexts are
// created, the second only before the further context that its test creates.
class DefaultStateTest : public context_test::ContextTest {
 protected:
  void SetUp() override {
    ContextTest::SetUp();
    rgba = Create(kRgbaFull);
    index = Create(kIndexSingle12);
    ASSERT_NE(rgba, nullptr);
    ASSERT_NE(index, nullptr);
  }
  VO_Context* rgba = nullptr;   // RGBA, double-buffered
  VO_Context* index = nullptr;  // colour index, 12 bits, single-buffered
};

// A default: its value in each of the two contexts.
struct Default {
  const char* name;
  // Reads one value and widens it to double, which holds every float and every 32-bit integer
  // exactly, so one table can mix flags, enums and floats.
  double (*value)(const VO_Context& context);
  double rgba;
  double index;
};

// The argument is pasted after "c." inside the conversion, so it may be a longer expression:
// attribStackTop - c.attribStack becomes double(c.attribStackTop - c.attribStack), and a mask such
// as saved.dirtyFlags & VO_DIRTY_NEW_CONTEXT is applied before the widening.
#define FIELD(expression) [](const VO_Context& c) { return double(c.expression); }

const double kFront = GL_FRONT;
const double kBack = GL_BACK;

// The context record.
const Default kRecordDefaults[] = {
    {"renderMode", FIELD(renderMode), GL_RENDER, GL_RENDER},
    {"perspectiveHint", FIELD(hints[VO_HINT_PERSPECTIVE_CORRECTION]), GL_DONT_CARE, GL_DONT_CARE},
    {"pointSmoothHint", FIELD(hints[VO_HINT_POINT_SMOOTH]), GL_DONT_CARE, GL_DONT_CARE},
    {"lineSmoothHint", FIELD(hints[VO_HINT_LINE_SMOOTH]), GL_DONT_CARE, GL_DONT_CARE},
    {"polygonSmoothHint", FIELD(hints[VO_HINT_POLYGON_SMOOTH]), GL_DONT_CARE, GL_DONT_CARE},
    {"fogHint", FIELD(hints[VO_HINT_FOG]), GL_DONT_CARE, GL_DONT_CARE},
    {"ditherEnable", FIELD(ditherEnable), 1, 1},
    {"enables other than dither",
     [](const VO_Context& c) {
       // Treats the enables as a run of bytes from normalizeEnable to stencilTestEnable and adds
       // them up. This relies on the members' order in the record: a new enable is covered only if
       // it is declared between these two.
       const auto* first = reinterpret_cast<const uint8_t*>(&c.normalizeEnable);
       const auto* last = reinterpret_cast<const uint8_t*>(&c.stencilTestEnable);
       double sum = 0;
       // The end is inclusive, as last points at the final enable itself and not past it.
       for (const uint8_t* p = first; p <= last; ++p) sum += *p;
       // Dithering lies within the run and starts at 1, so a sum of 1 less 1 gives the expected 0.
       // Any other enable that is on makes the result positive.
       return sum - c.ditherEnable;
     },
     0, 0},
    {"stencilFunc", FIELD(stencilFunc), GL_ALWAYS, GL_ALWAYS},
    {"stencilRef", FIELD(stencilRef), 0, 0},
    {"stencilValueMask", FIELD(stencilValueMask), 255, 255},
    {"stencilWriteMask", FIELD(stencilWriteMask), 255, 255},
    {"stencilFail", FIELD(stencilFail), GL_KEEP, GL_KEEP},
    {"stencilDepthFail", FIELD(stencilDepthFail), GL_KEEP, GL_KEEP},
    {"stencilDepthPass", FIELD(stencilDepthPass), GL_KEEP, GL_KEEP},
    {"clearStencil", FIELD(clearStencil), 0, 0},
    {"depthFunc", FIELD(depthFunc), GL_LESS, GL_LESS},
    {"clearDepth", FIELD(clearDepth), 1.0, 1.0},
    {"depthWriteEnable", FIELD(depthWriteEnable), 1, 1},
    {"alphaFunc", FIELD(alphaFunc), GL_ALWAYS, GL_ALWAYS},
    {"alphaRef", FIELD(alphaRef), 0, 0},
    {"blendSource", FIELD(blendSource), GL_ONE, GL_ONE},
    {"blendDest", FIELD(blendDest), GL_ZERO, GL_ZERO},
    {"logicOp", FIELD(logicOp), GL_COPY, GL_COPY},
    {"clearColor red", FIELD(clearColor[0]), 0, 0},
    {"clearColor alpha", FIELD(clearColor[3]), 0, 0},
    {"colorWrite red", FIELD(colorWrite[0]), 1, 1},
    {"colorWrite green", FIELD(colorWrite[1]), 1, 1},
    {"colorWrite blue", FIELD(colorWrite[2]), 1, 1},
    {"colorWrite alpha", FIELD(colorWrite[3]), 1, 1},
    {"drawBufferMode", FIELD(drawBufferMode), kBack, kFront},
    {"requestedDrawBuffer", FIELD(requestedDrawBuffer), kBack, kFront},
    {"indexWriteMask", FIELD(indexWriteMask), 0, 4095},
    {"savedCurrent 0", FIELD(savedCurrent[0]), 1, 1},
    {"savedCurrent 4", FIELD(savedCurrent[4]), 1, 1},
    {"saved current red", FIELD(savedCurrent[VO_SAVED_COLOR]), 255, 1},
    {"saved current alpha", FIELD(savedCurrent[VO_SAVED_COLOR + 3]), 255, 1},
    {"polygonStipple rows not all ones",
     [](const VO_Context& c) {
       // Counts the mismatches in both copies of the pattern, the GL one and the chip one, so a
       // single wrong row gives 1 and a row wrong in both gives 2.
       double other = 0;
       for (uint32_t i = 0; i < VO_STIPPLE_WORDS; ++i) {
         other += (c.polygonStipple[i] != ~0u) + (c.polygonStippleChip[i] != ~0u);
       }
       return other;
     },
     0, 0},
    {"clearAccum red", FIELD(clearAccum[0]), 0, 0},
    {"clearAccum alpha", FIELD(clearAccum[3]), 0, 0},
    {"redScale", FIELD(pixel.redScale), 1, 1},
    {"alphaScale", FIELD(pixel.alphaScale), 1, 1},
    {"depthScale", FIELD(pixel.depthScale), 1, 1},
    {"redBias", FIELD(pixel.redBias), 0, 0},
    {"zoomX", FIELD(pixel.zoomX), 1, 1},
    {"zoomY", FIELD(pixel.zoomY), 1, 1},
    {"pack alignment", FIELD(pixel.pack.alignment), 4, 4},
    {"unpack alignment", FIELD(pixel.unpack.alignment), 4, 4},
    {"unpack rowLength", FIELD(pixel.unpack.rowLength), 0, 0},
    {"pixel maps not at one entry 0",
     [](const VO_Context& c) {
       // Counts the maps that are not in their first state: one entry, storage present, value 0.
       double other = 0;
       for (const VO_PixelMap& map : c.pixel.maps) {
         // The order matters: the null test comes before the read. Reading the entry as a 32-bit
         // word works for integer and float maps alike, since zero has the same bits in both.
         other += map.size != 1 || map.values == nullptr || *static_cast<uint32_t*>(map.values) != 0;
       }
       return other;
     },
     0, 0},
    {"readBuffer", FIELD(pixel.readBuffer), kBack, kFront},
    {"readBufferCopy", FIELD(pixel.readBufferCopy), kBack, kFront},
    {"attribute stack entries in use", FIELD(attribStackTop - c.attribStack), 0, 0},
    {"inverse red scale", FIELD(frontBuffer.inverseScale[0]), 1.0f / 255.0f, 1.0f / 255.0f},
    {"inverse alpha scale", FIELD(frontBuffer.inverseScale[3]), 1.0f / 255.0f, 1.0f},
    {"listBase", FIELD(listBase), 0, 0},
    {"list namespace references", FIELD(listNamespace->refCount), 1, 1},
    {"texture namespace references", FIELD(textureNamespace->refCount), 1, 1},
    {"matrixMode", FIELD(matrixMode), GL_MODELVIEW, GL_MODELVIEW},
    {"texture binding count", FIELD(textureBindingCount), 11, 11},
};

// The saved copy of the live block.
const Default kLiveDefaults[] = {
    {"stateFlags", FIELD(saved.stateFlags), VO_SF_HW_VERTICES | VO_SF_FACE_FILL,
     VO_SF_HW_VERTICES | VO_SF_FACE_FILL | VO_SF_COLOR_INDEX},
    {"rasterFlags", FIELD(saved.rasterFlags), VO_RF_BATCH_FLUSH | VO_RF_FAST_VERTEX,
     VO_RF_BATCH_FLUSH | VO_RF_FAST_VERTEX},
    {"frameFlags", FIELD(saved.frameFlags), 0, 0},
    {"dirty groups of a new context", FIELD(saved.dirtyFlags & VO_DIRTY_NEW_CONTEXT),
     VO_DIRTY_NEW_CONTEXT, VO_DIRTY_NEW_CONTEXT},
    {"errorCode", FIELD(saved.errorCode), 0, 0},
    {"callFailed", FIELD(saved.callFailed), 0, 0},
    {"attribute level", FIELD(saved.attribChangeMask[VO_ATTRIB_LEVEL_WORD]), 1, 1},
    {"change items set",
     [](const VO_Context& c) {
       // Starts at the first item and so leaves out the level word, which is 1 in a new context
       // and would otherwise be counted.
       double set = 0;
       for (uint32_t i = VO_ATTRIB_FIRST_ITEM; i < VO_ATTRIB_CHANGE_WORDS; ++i) {
         set += c.saved.attribChangeMask[i] != 0;
       }
       return set;
     },
     0, 0},
    {"renderMode", FIELD(saved.renderMode), GL_RENDER, GL_RENDER},
    {"blendSourceCode", FIELD(saved.blendSourceCode), 2, 2},
    {"blendDestCode", FIELD(saved.blendDestCode), 0, 0},
    {"slot control 2", FIELD(saved.slotControlWords[2]), 5, 5},
    {"slot control 7", FIELD(saved.slotControlWords[7]), 3, 3},
    {"colorAttribBit", FIELD(saved.colorAttribBit), 0x01010101, 0x04040404},
    {"colorMaterialFace", FIELD(saved.colorMaterialFace), GL_FRONT_AND_BACK, GL_FRONT_AND_BACK},
    {"colorMaterialMode", FIELD(saved.colorMaterialMode), GL_AMBIENT_AND_DIFFUSE,
     GL_AMBIENT_AND_DIFFUSE},
    {"front polygon mode", FIELD(saved.polygonModes[0]), GL_FILL, GL_FILL},
    {"back polygon mode", FIELD(saved.polygonModes[1]), GL_FILL, GL_FILL},
    {"cullFaceMode", FIELD(saved.cullFaceMode), GL_BACK, GL_BACK},
    {"frontFace", FIELD(saved.frontFace), 0, 0},
    {"pointSize", FIELD(saved.pointSize), 1, 1},
    {"pointSizeInt", FIELD(saved.pointSizeInt), 1, 1},
    {"pointSizeRounded", FIELD(saved.pointSizeRounded), 1, 1},
    {"lineWidthInt", FIELD(saved.lineWidthInt), 1, 1},
    {"lineStipplePattern", FIELD(saved.lineStipplePattern), 0xffff, 0xffff},
    {"lineStippleFactor", FIELD(saved.lineStippleFactor), 1, 1},
    {"stipple counter", FIELD(saved.lineStippleCounters[1]), 0, 0},
    {"windowScale", FIELD(saved.windowScale), 1, 1},
    {"windowScaleInverse", FIELD(saved.windowScaleInverse), 1, 1},
    {"depthRangeNear", FIELD(saved.depthRangeNear), 0, 0},
    {"depthRangeFar", FIELD(saved.depthRangeFar), 1, 1},
    {"depthRangeScale", FIELD(saved.depthRangeScale), 1, 1},
    {"fogMode", FIELD(saved.fogMode), GL_EXP, GL_EXP},
    {"fogDensity", FIELD(saved.fogDensity), 1, 1},
    {"fogStart", FIELD(saved.fogStart), 0, 0},
    {"fogEnd", FIELD(saved.fogEnd), 1, 1},
    {"fogIndex", FIELD(saved.fogIndex), 0, 0},
    {"fog colour alpha", FIELD(saved.fogColor[0]), 0, 0},
    {"current colour alpha", FIELD(saved.currentColor[0]), 1, 1},
    {"current colour blue", FIELD(saved.currentColor[3]), 1, 1},
    {"ambient alpha", FIELD(saved.lightModelAmbient[0]), 1, 1},
    {"ambient red", FIELD(saved.lightModelAmbient[1]), 0.2f, 0.2f},
    {"ambient blue", FIELD(saved.lightModelAmbient[3]), 0.2f, 0.2f},
    {"first light of the chain", FIELD(saved.lighting.firstLight), VO_LIGHT_LIST_END,
     VO_LIGHT_LIST_END},
    {"textureEnables", FIELD(saved.textureEnables), 0x3000000, 0x3000000},
    {"texgen S mode", FIELD(saved.texGen[VO_TEXGEN_S].mode), GL_EYE_LINEAR, GL_EYE_LINEAR},
    {"texgen Q mode", FIELD(saved.texGen[VO_TEXGEN_Q].mode), GL_EYE_LINEAR, GL_EYE_LINEAR},
    {"S object plane x", FIELD(saved.texGen[VO_TEXGEN_S].objectPlane[0]), 1, 1},
    {"S eye plane y", FIELD(saved.texGen[VO_TEXGEN_S].eyePlane[1]), 0, 0},
    {"T eye plane y", FIELD(saved.texGen[VO_TEXGEN_T].eyePlane[1]), 1, 1},
    {"T derived plane y", FIELD(saved.texGen[VO_TEXGEN_T].derivedPlane[1]), 1, 1},
    {"R object plane z", FIELD(saved.texGen[VO_TEXGEN_R].objectPlane[2]), 0, 0},
    {"texEnv mode", FIELD(saved.texEnv.mode), GL_MODULATE, GL_MODULATE},
    {"texEnv alpha", FIELD(saved.texEnv.alpha), 0, 0},
    {"2D min filter", FIELD(saved.texParams2D.minFilter), GL_NEAREST_MIPMAP_LINEAR,
     GL_NEAREST_MIPMAP_LINEAR},
    {"2D mag filter", FIELD(saved.texParams2D.magFilter), GL_LINEAR, GL_LINEAR},
    {"1D wrap S", FIELD(saved.texParams1D.wrapS), GL_REPEAT, GL_REPEAT},
    {"1D wrap T", FIELD(saved.texParams1D.wrapT), GL_REPEAT, GL_REPEAT},
    {"chip min filter", FIELD(saved.texParams1D.chipMinFilter), 0x200000, 0x200000},
    {"chip mag filter", FIELD(saved.texParams2D.chipMagFilter), 0x80000, 0x80000},
    {"border colour", FIELD(saved.texParams2D.borderRed), 0, 0},
    {"bitmap unpack alignment", FIELD(saved.bitmapUnpack.alignment), 4, 4},
    {"bitmap unpack row length", FIELD(saved.bitmapUnpack.rowLength), 0, 0},
    {"stippleTextureHandle", FIELD(saved.stippleTextureHandle), -1, -1},
    {"range period", FIELD(saved.texRange.period), 4, 4},
    {"range s offset", FIELD(saved.texRange.sOffset), 4, 4},
    {"range t offset", FIELD(saved.texRange.tOffset), 4, 4},
    {"range s min", FIELD(saved.texRange.sMin), 0, 0},
    {"range s max", FIELD(saved.texRange.sMax), 8, 8},
    {"range t max", FIELD(saved.texRange.tMax), 8, 8},
    {"range scale", FIELD(saved.texRange.scale), 32, 32},
    {"range budget", FIELD(saved.texRange.budget), 5, 5},
    {"lodFactor", FIELD(saved.lodFactor), 0.0635, 0.0635},
    {"modelview diagonal", FIELD(saved.modelviewMatrix[10]), 1, 1},
    {"modelview translation", FIELD(saved.modelviewMatrix[12]), 0, 0},
    {"projection diagonal", FIELD(saved.projectionMatrix[15]), 1, 1},
    {"texture matrix diagonal", FIELD(saved.textureMatrix[5]), 1, 1},
    {"inverse modelview diagonal", FIELD(saved.inverseModelview[0]), 1, 1},
    {"currentMatrixDirtyBit", FIELD(saved.currentMatrixDirtyBit), 0x10, 0x10},
    // The first viewport spans the pixel centres of the 240-row window: (1 - 240) / 2.
    {"viewport scale y", FIELD(saved.viewportScale[1]), -119.5, -119.5},
    {"viewport offset z", FIELD(saved.viewportOffset[2]), 0.5, 0.5},
    {"vertexStride", FIELD(saved.vertexStride), 16, 16},
    {"vertexKickIndex", FIELD(saved.vertexKickIndex), 8, 8},
    {"cmdToggle", FIELD(saved.cmdToggle), 0, 0},
    {"cmdBytesSinceYield", FIELD(saved.cmdBytesSinceYield), 0, 0},
};

#undef FIELD

// Failures do not stop the loop, so one run reports every default that is off, each by its name
// and context. The comparison is exact: the expected 0.2f and 1.0f / 255.0f are written as floats
// because they must widen to the same double as the stored float.
void ExpectDefaults(const Default* table, size_t count, const VO_Context& rgba,
                    const VO_Context& index) {
  for (size_t i = 0; i < count; ++i) {
    const Default& d = table[i];
    // The name is added by hand, as the row's reader is only a function pointer and says nothing
    // about the field in a message.
    EXPECT_EQ(d.value(rgba), d.rgba) << d.name << " (RGBA)";
    EXPECT_EQ(d.value(index), d.index) << d.name << " (colour index)";
  }
}

TEST_F(DefaultStateTest, TheContextRecordStartsAtItsDefaults) {
  ExpectDefaults(kRecordDefaults, std::size(kRecordDefaults), *rgba, *index);
  for (const VO_Context* c : {rgba, index}) {
    // These compare the text and not the pointers, so the strings may live anywhere.
    EXPECT_STREQ(c->vendor, "Quorbin");
    EXPECT_STREQ(c->renderer, "Kavrix Technology");
    EXPECT_STREQ(c->version, "1.1 Quillet Release 1.2");
    EXPECT_STREQ(c->extensions, "GL_EXT_bgra");
    // A new namespace has one reference, checked in the table, but no bucket array yet; code that
    // looks up a name has to cope with the null pointer.
    EXPECT_EQ(c->listNamespace->buckets, nullptr);
    EXPECT_EQ(c->textureNamespace->buckets, nullptr);
    // The hooks are compared by function address, so replacing a default routine means changing
    // the expectation here too.
    EXPECT_EQ(c->hooks.drawSurfaceHook, VO_PickDrawSurfaces);
    EXPECT_EQ(c->hooks.validateHook, VO_ValidateContextState);
  }
}

TEST_F(DefaultStateTest, TheSavedLiveStateStartsAtItsDefaults) {
  ExpectDefaults(kLiveDefaults, std::size(kLiveDefaults), *rgba, *index);
  for (const VO_Context* c : {rgba, index}) {
    // Pointers into the live block serve once the copy is loaded.
    EXPECT_EQ(c->saved.currentMatrix, vo_liveState.modelviewMatrix);
    // The copy points into the live block and not into itself. The same address therefore appears
    // in both contexts, and it describes a context's own data only while that context is loaded.
    EXPECT_EQ(c->saved.currentVertex, &vo_liveState.vertexSlots[0]);
    EXPECT_EQ(c->saved.currentDescriptor, &vo_liveState.idleSlotDescriptor);
    // Only its presence is checked, not which table was chosen.
    EXPECT_NE(c->saved.primitiveRingTable[GL_TRIANGLES], nullptr);
  }
}

// The channel's buffers, shared block and flags reach the saved state, and the first batch
// lies in buffer A as a submission would place it.
TEST_F(DefaultStateTest, TheCommandBufferStartsInBufferA) {
  // The expected values are taken from the calling thread's channel and not written as constants,
  // so the test holds for whatever addresses and sizes the board hands out.
  const VO_ChannelInfo& channel = *VO_GetThreadInfo()->channel;
  const VO_StateBlock& state = rgba->saved;
  EXPECT_EQ(state.sharedInfo, channel.sharedInfo);
  EXPECT_EQ(state.apertureBase, channel.aperture);
  EXPECT_EQ(state.keepChannel, channel.keepChannel);
  EXPECT_EQ(state.cmdBufferA, channel.bufferA);
  EXPECT_EQ(state.cmdBufferB, channel.bufferB);
  EXPECT_EQ(state.cmdBufferSize, channel.bufferSize);
  // The buffer address is rounded down to 32 bytes and the batch starts 60 bytes further on. A
  // buffer at 0x1010 gives 0x1000 + 60 = 0x103c.
  const uint32_t start = (channel.bufferA & ~31u) + 60;
  const uint32_t size = channel.bufferSize;
  // The channel describes its buffers with 32-bit addresses, so pointers are cut to 32 bits before
  // they are compared.
  const auto address = [](const uint32_t* p) { return uint32_t(reinterpret_cast<uintptr_t>(p)); };
  EXPECT_EQ(address(state.cmdWrite), start);
  EXPECT_EQ(state.cmdBatchStart, state.cmdWrite);
  // With a 65536-byte buffer the soft limit is start + 57344 - 320 = start + 57024. The product
  // size * 7 is formed first, in 32 bits, so the formula holds only for sizes below about 613
  // million bytes.
  EXPECT_EQ(address(state.cmdSoftLimit), start + size * 7 / 8 - 320);
  // For the same 65536 bytes this is start + 64704, well beyond the soft limit, so a writer meets
  // the soft limit first.
  EXPECT_EQ(address(state.cmdHardLimit), start + size - 832);
  // The header sits 32 bytes before the first command, which is 28 bytes past the rounded-down
  // buffer address. No batch has been sent yet, so the last header and the pending one are the
  // same.
  EXPECT_EQ(address(state.pendingHeader), start - 32);
  EXPECT_EQ(state.lastHeader, state.pendingHeader);
  EXPECT_EQ(state.busBias, channel.bufferAWord);
  // Bytes from the batch start to the end of the buffer, cut to whole words. For a buffer at
  // 0x1010 of 0x10000 bytes this is 0x11010 - 0x103c = 0xffd4.
  EXPECT_EQ(state.cmdBufferSpans[0], (channel.bufferA + size - start) & ~3u);
  // Buffer B gets its own calculation because its address may be aligned differently from A's,
  // which would make the two spans differ.
  EXPECT_EQ(state.cmdBufferSpans[1],
            (channel.bufferB + size - ((channel.bufferB & ~31u) + 60)) & ~3u);
}

// ---- The channel's capabilities --------------------------------------------------------------

class CapabilityDefaults : public DefaultStateTest {
 protected:
  // Starts from the common context configuration and turns on three channel words, so that a
  // difference from the default flags can only come from them.
  board::BoardConfig Config() const override {
    board::BoardConfig config = context_test::ContextBoardConfig();
    config.capability1 = 1;
    config.capability2 = 1;
    config.keepChannel = 1;
    return config;
  }
};

TEST_F(CapabilityDefaults, ChannelCapabilitiesSetTheirRasterBits) {
  // The whole word is compared: the two default bits must remain, the two capability bits join
  // them, and no further bit may appear.
  EXPECT_EQ(rgba->saved.rasterFlags,
            VO_RF_BATCH_FLUSH | VO_RF_FAST_VERTEX | VO_RF_CHANNEL_CAPABILITY1 | VO_RF_32BIT_TEXELS);
  // The keep-channel word is carried in its own field and has no share in the flags above.
  EXPECT_EQ(rgba->saved.keepChannel, 1u);
}

// ---- The level-of-detail factor from the environment ----------------------------------------

struct FactorCase {
  const char* name;
  std::string value;  // "-" for no variable
  // Written as a multiple of the unit factor 0.0635, so a row shows directly which multiplier the
  // text should yield.
  double factor;
};

// Keeps failure messages readable, above all for the two rows whose value is about 200 characters
// long.
void PrintTo(const FactorCase& c, std::ostream* os) { *os << c.name; }

const FactorCase kFactors[] = {
    {"Absent", "-", 0.0635},
    {"Two", "2", 2 * 0.0635},
    {"Fraction", "0.5", 0.5 * 0.0635},
    {"Negative", "-1.5", -1.5 * 0.0635},
    {"NotANumber", "fast", 0.0635},
    {"TrailingText", "2x", 0.0635},
    {"Infinite", "inf", 0.0635},
    {"LongestThatFits", "2." + std::string(197, '0'), 2 * 0.0635},
    {"TooLongForTheBuffer", "2." + std::string(198, '0'), 0.0635},
};

class FactorTest : public DefaultStateTest, public ::testing::WithParamInterface<FactorCase> {};

TEST_P(FactorTest, ScalesTheUnitFactor) {
  const FactorCase& c = GetParam();
  // A null value removes the variable, which differs from setting it to an empty string.
  SetEnvironmentVariableA("VO_KT_FACTOR", c.value == "-" ? nullptr : c.value.c_str());
  // The reader is checked by itself first, so a failure in the context check alone points to the
  // creation of the context.
  EXPECT_DOUBLE_EQ(VO_ReadLodFactor(), c.factor);
  // A further context is needed because the two from SetUp were created before the variable was
  // set.
  VO_Context* context = Create(kRgbaFull);
  ASSERT_NE(context, nullptr);
  EXPECT_DOUBLE_EQ(context->saved.lodFactor, c.factor);
  // The environment belongs to the process, and a value left here would alter the factor of
  // contexts created by later tests, which expect 0.0635.
  SetEnvironmentVariableA("VO_KT_FACTOR", nullptr);
}

INSTANTIATE_TEST_SUITE_P(Values, FactorTest, ::testing::ValuesIn(kFactors),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
