// glEnable, glDisable and glIsEnabled over every capability, on a real current context: where
// each is kept, the dirty bits and change item it marks, the enable-record byte and device copy
// the hardware wrappers keep, and the errors (bad capability, inside glBegin/glEnd), which
// change nothing.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "dispatch_fixture.h"
#include "enable.h"

namespace {

using dispatch_test::CurrentContextWorld;

// One row of expectations for a capability. The state is spread over flag words, bytes and arrays,
// so each row carries small readers for it, and a null reader makes Expect skip that check.
struct CapabilityCase {
  std::string name;
  GLenum capability;
  std::function<bool()> live;  // the generic state; null where the generic layer keeps none
  uint32_t onDirty;            // all of vo_dirtyFlags after glEnable from 0
  uint32_t offDirty;
  uint32_t item;               // change item; 0 none
  std::function<bool(const VO_Context*)> record;  // the enable record; null none
  uint32_t VO_Device::*device;  // the device copy the wrapper sets; null none
};

bool Bit(uint32_t word, uint32_t bit) { return (word & bit) != 0; }

// The expectations, written from the capability table of glEnable.
std::vector<CapabilityCase> Cases() {
  // The readers built below outlive this function. They may capture s by reference because it
  // names vo_liveState itself; if s were a local copy, they would read a dead object.
  const VO_StateBlock& s = vo_liveState;
  using C = VO_Context;
  using D = VO_Device;
  // The bit is captured by value, since it is a parameter that is gone once the helper returns,
  // while the state is read through the reference each time the reader runs.
  auto raster = [&s](uint32_t bit) { return [&s, bit] { return Bit(s.rasterFlags, bit); }; };
  auto state = [&s](uint32_t bit) { return [&s, bit] { return Bit(s.stateFlags, bit); }; };
  auto texture = [&s](uint32_t bit) { return [&s, bit] { return Bit(s.textureEnables, bit); }; };
  auto byte = [](uint8_t C::*member) {
    return [member](const C* c) { return c->*member != 0; };
  };
  // The two hexadecimal columns are the whole dirty word after a call that started from 0.
  // Lighting and the two texture targets are the only rows whose words differ between on and off:
  // lighting gives 0xd1 on but 0x40 off.
  std::vector<CapabilityCase> cases = {
      {"point smooth", GL_POINT_SMOOTH, raster(0x4), 0x800, 0x800, 138,
       byte(&C::pointSmoothEnable), nullptr},
      {"line smooth", GL_LINE_SMOOTH, raster(0x8), 0x800, 0x800, 139, byte(&C::lineSmoothEnable),
       nullptr},
      {"line stipple", GL_LINE_STIPPLE, state(0x400), 0x40, 0x40, 139,
       byte(&C::lineStippleEnable), nullptr},
      {"polygon smooth", GL_POLYGON_SMOOTH, raster(0x10), 0x800, 0x800, 140,
       byte(&C::polygonSmoothEnable), nullptr},
      {"polygon stipple", GL_POLYGON_STIPPLE, raster(0x80), 0x4800, 0x4800, 0,
       byte(&C::polygonStippleEnable), nullptr},
      {"cull face", GL_CULL_FACE, state(0x20), 0x1, 0x1, 140, byte(&C::cullFaceEnable), nullptr},
      {"lighting", GL_LIGHTING, state(0x8), 0xd1, 0x40, 0, byte(&C::lightingEnable), nullptr},
      {"colour material", GL_COLOR_MATERIAL, state(0x40), 0x80, 0x80, 141,
       byte(&C::colorMaterialEnable), nullptr},
      {"fog", GL_FOG, state(0x200), 0x1140, 0x1140, 142, byte(&C::fogEnable), nullptr},
      {"depth test", GL_DEPTH_TEST, raster(0x1), 0x4040, 0x4040, 143, byte(&C::depthTestEnable),
       &D::depthEnable},
      {"stencil test", GL_STENCIL_TEST, nullptr, 0x4000, 0x4000, 0, byte(&C::stencilTestEnable),
       &D::stencilEnable},
      {"normalize", GL_NORMALIZE, state(0x10), 0x80, 0x80, 145, byte(&C::normalizeEnable),
       nullptr},
      {"alpha test", GL_ALPHA_TEST, nullptr, 0x4000, 0x4000, 0, byte(&C::alphaTestEnable),
       &D::alphaEnable},
      {"dither", GL_DITHER, nullptr, 0x4000, 0x4000, 0, byte(&C::ditherEnable), &D::ditherEnable},
      // The blend hook of an RGBA context marks the device and the blend state again.
      {"blend", GL_BLEND, [&s] { return Bit(s.frameFlags, 0x1); }, 0x14000, 0x14000, 0,
       byte(&C::blendEnable), &D::blendEnable},
      // Main plane: the index logic op is not the device's.
      {"index logic op", GL_INDEX_LOGIC_OP, nullptr, 0, 0, 0, byte(&C::indexLogicOpEnable),
       nullptr},
      {"colour logic op", GL_COLOR_LOGIC_OP, nullptr, 0x4000, 0x4000, 0,
       byte(&C::colorLogicOpEnable), &D::logicOpEnable},
      {"scissor test", GL_SCISSOR_TEST, state(0x80), 0x8002, 0x8002, 146,
       byte(&C::scissorTestEnable), nullptr},
      {"auto normal", GL_AUTO_NORMAL, [&s] { return s.mapEnables[18] == 1; }, 0, 0, 148,
       byte(&C::autoNormalEnable), nullptr},
      {"texture 1D", GL_TEXTURE_1D, [&s] { return Bit(s.textureEnables, 0x1); }, 0x32a0, 0x3280,
       0, byte(&C::texture1DEnable), nullptr},
      {"texture 2D", GL_TEXTURE_2D, [&s] { return Bit(s.textureEnables, 0x2); }, 0x32a0, 0x3280,
       0, byte(&C::texture2DEnable), nullptr},
      {"offset point", GL_POLYGON_OFFSET_POINT, raster(0x1000), 0x10, 0x10, 0, nullptr, nullptr},
      {"offset line", GL_POLYGON_OFFSET_LINE, raster(0x2000), 0x10, 0x10, 0, nullptr, nullptr},
      {"offset fill", GL_POLYGON_OFFSET_FILL, raster(0x4000), 0x10, 0x10, 0, nullptr, nullptr},
  };
  const char* coordinates = "STRQ";
  // The capability values and the record entries run S, T, R, Q, but the live bits do not follow
  // that order, so they are listed instead of being computed by a shift.
  const uint32_t genBits[] = {0x10, 0x20, 0x8, 0x4};
  for (uint32_t i = 0; i < 4; ++i) {
    cases.push_back({std::string("texgen ") + coordinates[i], GL_TEXTURE_GEN_S + i,
                     texture(genBits[i]), 0x220, 0x220, 0,
                     [i](const C* c) { return c->texGenEnables[i] != 0; }, nullptr});
  }
  // Live map entries 0 to 8 belong to the 1D maps and 9 to 17 to the 2D maps, with auto normal at
  // 18. All of them mark the same change item, 148.
  for (uint32_t i = 0; i < 9; ++i) {
    cases.push_back({"map1 " + std::to_string(i), GL_MAP1_COLOR_4 + i,
                     [&s, i] { return s.mapEnables[i] == 1; }, 0, 0, 148,
                     [i](const C* c) { return c->map1Enables[i] != 0; }, nullptr});
    cases.push_back({"map2 " + std::to_string(i), GL_MAP2_COLOR_4 + i,
                     [&s, i] { return s.mapEnables[9 + i] == 1; }, 0, 0, 148,
                     [i](const C* c) { return c->map2Enables[i] != 0; }, nullptr});
  }
  // Each plane has its own live marker, but the record packs the planes into one word with a bit
  // for each, so plane 4 reads as 16. The lights below have a byte each instead.
  for (uint32_t i = 0; i < 6; ++i) {
    cases.push_back({"clip plane " + std::to_string(i), GL_CLIP_PLANE0 + i,
                     [&s, i] { return s.clipPlanes[i].marker == 1; }, 0x400, 0x400, 145,
                     [i](const C* c) { return (c->clipPlaneEnables >> i & 1) != 0; }, nullptr});
  }
  for (uint32_t i = 0; i < 8; ++i) {
    cases.push_back({"light " + std::to_string(i), GL_LIGHT0 + i,
                     [&s, i] { return s.lights[i].enabled == 1; }, 0x80, 0x80, 141,
                     [i](const C* c) { return c->lightEnables[i] != 0; }, nullptr});
  }
  return cases;
}

class EnableTableTest : public CurrentContextWorld {
 protected:
  VO_Context* Context() const { return current.context; }
  // No dirty bits and no change items; the attribute level is 4.
  static void Clean() {
    VO_StateBlock& s = vo_liveState;
    s.dirtyFlags = 0;
    std::fill(std::begin(s.attribChangeMask), std::end(s.attribChangeMask), 0u);
    // Marking an item stores this level in it. The level must not be zero, because MarkedItems
    // takes a zero word for an unmarked item.
    s.attribChangeMask[0] = 4;
  }
  // Which change items hold the level bit.
  static std::vector<uint32_t> MarkedItems() {
    std::vector<uint32_t> items;
    // Starts at 1, since word 0 holds the level itself and would otherwise be reported as a marked
    // item every time.
    for (uint32_t i = 1; i < VO_ATTRIB_CHANGE_WORDS; ++i)
      if (vo_liveState.attribChangeMask[i] != 0) items.push_back(i);
    return items;
  }
  // Turns the table's 0, which stands for no item, into an empty list, so that one comparison
  // checks both that the right item is marked and that no other is.
  static std::vector<uint32_t> Items(uint32_t item) {
    return item == 0 ? std::vector<uint32_t>{} : std::vector<uint32_t>{item};
  }
  void Expect(const CapabilityCase& c, bool on) {
    SCOPED_TRACE(c.name + (on ? " on" : " off"));
    EXPECT_EQ(vo_liveState.errorCode, static_cast<GLenum>(GL_NO_ERROR));
    // The query runs before the record and the dirty word are compared. It refreshes the mirrored
    // record bytes, and it must not mark anything itself, or the exact comparison of the dirty
    // word below would fail.
    EXPECT_EQ(VO_IsEnabled(c.capability), on ? GL_TRUE : GL_FALSE);
    // An empty std::function throws when it is called, so rows without generic state have to be
    // skipped here.
    if (c.live) {
      EXPECT_EQ(c.live(), on);
    }
    if (c.record) {
      EXPECT_EQ(c.record(Context()), on);
    }
    if (c.device) {
      EXPECT_EQ(Context()->device->*c.device, on ? 1u : 0u);
    }
    EXPECT_EQ(vo_liveState.dirtyFlags, on ? c.onDirty : c.offDirty)
        << std::hex << vo_liveState.dirtyFlags;
    EXPECT_EQ(MarkedItems(), Items(c.item));
  }
};

TEST_F(EnableTableTest, EveryCapabilityRoundTripsThroughTheHardwareWrappers) {
  const std::vector<CapabilityCase> cases = Cases();
  // Guards against a row being lost: 24 written out, 4 texgen, 18 maps, 6 clip planes and 8 lights
  // make 60.
  ASSERT_EQ(cases.size(), 60u);
  for (const CapabilityCase& c : cases) {
    // Cleared before each half, because the table gives whole words. Each row also ends with its
    // capability off, which later rows depend on: with texture 1D left on, disabling 2D would mark
    // 0x32a0 and not the 0x3280 expected.
    Clean();
    VO_HwEnable(c.capability);
    Expect(c, true);
    Clean();
    VO_HwDisable(c.capability);
    Expect(c, false);
  }
}

// The generic routines change only the live state: no record byte, no change item, no device.
TEST_F(EnableTableTest, TheGenericRoutinesLeaveRecordItemsAndDeviceAlone) {
  for (const CapabilityCase& c : Cases()) {
    SCOPED_TRACE(c.name);
    if (!c.live) continue;
    Clean();
    VO_Enable(c.capability);
    EXPECT_TRUE(c.live());
    EXPECT_EQ(MarkedItems(), std::vector<uint32_t>{});
    // The device bit is the only one ruled out here. The generic routines may mark other dirty
    // bits for the state they change.
    EXPECT_EQ(vo_liveState.dirtyFlags & VO_DIRTY_DEVICE, 0u);
    VO_Disable(c.capability);
    EXPECT_FALSE(c.live());
  }
  // Read straight from the context, because VO_IsEnabled would refresh these fields from the live
  // state and so hide whether the generic routines had written them.
  EXPECT_EQ(Context()->fogEnable, 0);
  EXPECT_EQ(Context()->clipPlaneEnables, 0u);
}

TEST_F(EnableTableTest, TheClientArraysAreAnsweredFromTheirEnableWord) {
  const struct {
    GLenum array;
    uint32_t bit;
  } arrays[] = {{GL_VERTEX_ARRAY, 0x20}, {GL_NORMAL_ARRAY, 0x10},       {GL_COLOR_ARRAY, 0x4},
                {GL_INDEX_ARRAY, 0x8},   {GL_TEXTURE_COORD_ARRAY, 0x2}, {GL_EDGE_FLAG_ARRAY, 0x1}};
  for (const auto& entry : arrays) {
    // Assigned and not combined, so exactly one array is on in each round. Asking for all six then
    // also shows that no array answers to another's bit.
    vo_liveState.clientArrayEnable = entry.bit;
    for (const auto& other : arrays) {
      EXPECT_EQ(VO_IsEnabled(other.array), other.bit == entry.bit ? GL_TRUE : GL_FALSE)
          << std::hex << other.array;
    }
  }
  EXPECT_EQ(vo_liveState.errorCode, static_cast<GLenum>(GL_NO_ERROR));
}

// ---- Errors ----------------------------------------------------------------------------------

// Values next to the runs and the client arrays, which glEnable does not take.
constexpr GLenum kNotCapabilities[] = {0,
                                       0x1234,
                                       GL_CLIP_PLANE0 + 6,
                                       GL_LIGHT0 + 8,
                                       GL_MAP1_VERTEX_4 + 1,
                                       GL_MAP2_COLOR_4 - 1,
                                       GL_MAP2_VERTEX_4 + 1,
                                       GL_TEXTURE_GEN_Q + 1,
                                       GL_VERTEX_ARRAY,
                                       GL_EDGE_FLAG_ARRAY};

// The context's enable record as bytes, from its first member to its last.
std::vector<uint8_t> EnableRecord(const VO_Context* context) {
  const auto* first = reinterpret_cast<const uint8_t*>(&context->normalizeEnable);
  // One past the last member, a single byte, which makes the range half-open. The comparison
  // covers what lies between normalizeEnable and stencilTestEnable, so an enable placed outside
  // these two would go unnoticed.
  const auto* end = reinterpret_cast<const uint8_t*>(&context->stencilTestEnable) + 1;
  return {first, end};
}

// The whole live block and the enable record, for "nothing changed".
struct Snapshot {
  // Copies everything when constructed, so it has to be built after the error words are reset and
  // directly before the call under test.
  explicit Snapshot(const VO_Context* context)
      : live(vo_liveState), record(EnableRecord(context)) {}
  VO_StateBlock live;
  std::vector<uint8_t> record;
};

bool SameLiveState(const VO_StateBlock& a, const VO_StateBlock& b) {
  // Compares the whole block byte by byte, so a change in a field that no test names is noticed
  // too.
  return std::memcmp(&a, &b, sizeof a) == 0;
}

// The generic routines leave their error in the call's failure word too; the wrappers clear it.
struct FailingRoutine {
  void (*routine)(GLenum);
  GLenum callFailed;
};
constexpr FailingRoutine kRoutines[] = {
    {VO_Enable, GL_INVALID_ENUM},    {VO_Disable, GL_INVALID_ENUM},
    {VO_HwEnable, GL_NO_ERROR},      {VO_HwDisable, GL_NO_ERROR},
    {VO_HwEnableWithFallback, GL_NO_ERROR}, {VO_HwDisableWithFallback, GL_NO_ERROR},
};

TEST_F(EnableTableTest, AValueThatIsNoCapabilityIsAnInvalidEnumAndChangesNothing) {
  for (GLenum value : kNotCapabilities) {
    for (const FailingRoutine& r : kRoutines) {
      SCOPED_TRACE(testing::Message() << value << " " << (&r - kRoutines));
      // Reset for each routine, since the error code keeps the first error and a leftover would
      // hide what this call reports.
      vo_liveState.errorCode = GL_NO_ERROR;
      vo_liveState.callFailed = GL_NO_ERROR;
      const Snapshot before(Context());
      r.routine(value);
      EXPECT_EQ(vo_liveState.errorCode, static_cast<GLenum>(GL_INVALID_ENUM));
      EXPECT_EQ(vo_liveState.callFailed, r.callFailed);
      // The snapshot was taken with both error words clear. They are put back before the
      // comparison, because the error just checked would otherwise count as a change.
      vo_liveState.errorCode = GL_NO_ERROR;
      vo_liveState.callFailed = GL_NO_ERROR;
      EXPECT_TRUE(SameLiveState(vo_liveState, before.live));
      EXPECT_EQ(EnableRecord(Context()), before.record);
    }
  }
}

TEST_F(EnableTableTest, IsEnabledOfANonCapabilityIsZeroWithTheErrorInTheErrorCodeOnly) {
  for (GLenum value : {GLenum{0}, GLenum{0x1234}, GLenum{GL_CLIP_PLANE0 + 6}}) {
    vo_liveState.errorCode = GL_NO_ERROR;
    // A value the query would never report here, so finding it again afterwards shows that the
    // word was neither set nor cleared.
    vo_liveState.callFailed = GL_OUT_OF_MEMORY;  // a word the query must not touch
    EXPECT_EQ(VO_IsEnabled(value), GL_FALSE);
    EXPECT_EQ(vo_liveState.errorCode, static_cast<GLenum>(GL_INVALID_ENUM));
    EXPECT_EQ(vo_liveState.callFailed, static_cast<GLenum>(GL_OUT_OF_MEMORY));
  }
  // Only the first error is kept.
  vo_liveState.errorCode = GL_INVALID_VALUE;
  EXPECT_EQ(VO_IsEnabled(0x1234), GL_FALSE);
  EXPECT_EQ(vo_liveState.errorCode, static_cast<GLenum>(GL_INVALID_VALUE));
}

// Inside glBegin/glEnd every value, capability or not, is an invalid operation.
TEST_F(EnableTableTest, InsideBeginEndEveryCallIsAnInvalidOperationAndChangesNothing) {
  // Turned on before the Begin flag is set, so that the disable calls in the loop have something
  // they could change. The device copy is checked after every call for the same reason.
  VO_HwEnable(GL_DEPTH_TEST);
  vo_liveState.stateFlags |= VO_SF_IN_BEGIN;
  // The last value is no capability, yet it must give an invalid operation and not an invalid
  // enum, so the check for Begin comes before the one for the capability.
  for (GLenum value : {GLenum{GL_FOG}, GLenum{GL_DEPTH_TEST}, GLenum{GL_LIGHT3}, GLenum{0x1234}}) {
    SCOPED_TRACE(value);
    for (const FailingRoutine& r : kRoutines) {
      vo_liveState.errorCode = GL_NO_ERROR;
      vo_liveState.callFailed = GL_NO_ERROR;
      const Snapshot before(Context());
      r.routine(value);
      EXPECT_EQ(vo_liveState.errorCode, static_cast<GLenum>(GL_INVALID_OPERATION));
      // The table stores the failure word of the invalid-enum case. Here it only tells the two
      // groups apart: the wrappers clear the word to no error, while the generic routines leave
      // this call's own error in it.
      EXPECT_EQ(vo_liveState.callFailed,
                r.callFailed == GL_NO_ERROR ? r.callFailed : GLenum{GL_INVALID_OPERATION});
      vo_liveState.errorCode = GL_NO_ERROR;
      vo_liveState.callFailed = GL_NO_ERROR;
      EXPECT_TRUE(SameLiveState(vo_liveState, before.live));
      EXPECT_EQ(EnableRecord(Context()), before.record);
      EXPECT_EQ(Context()->device->depthEnable, 1u);
    }
    // glIsEnabled answers 0 and leaves the call's failure word alone.
    vo_liveState.errorCode = GL_NO_ERROR;
    EXPECT_EQ(VO_IsEnabled(value), GL_FALSE);
    EXPECT_EQ(vo_liveState.errorCode, static_cast<GLenum>(GL_INVALID_OPERATION));
    EXPECT_EQ(vo_liveState.callFailed, static_cast<GLenum>(GL_NO_ERROR));
  }
  vo_liveState.stateFlags &= ~VO_SF_IN_BEGIN;
}

// The error of the generic layer: one call, one code, in both words.
TEST_F(EnableTableTest, TheGenericRoutinesRecordTheirErrorInBothWords) {
  vo_liveState.errorCode = GL_OUT_OF_MEMORY;
  VO_Enable(0x1234);
  // The older error stays in the error code until it is collected, but the failure word describes
  // the latest call, so the two words differ here.
  EXPECT_EQ(vo_liveState.errorCode, static_cast<GLenum>(GL_OUT_OF_MEMORY));
  EXPECT_EQ(vo_liveState.callFailed, static_cast<GLenum>(GL_INVALID_ENUM));
}

// The entry stub and both tables reach the real routines.
TEST_F(EnableTableTest, TheImmediateAndCompileTablesHoldTheRoutines) {
  // Both tables share one routine because OpenGL runs queries at once, even while a display list
  // is being compiled.
  EXPECT_EQ(VO_SlotRoutine<VO_SLOT_IsEnabled>(&vo_immediateTable), &VO_IsEnabled);
  EXPECT_EQ(VO_SlotRoutine<VO_SLOT_IsEnabled>(&vo_compileTable), &VO_IsEnabled);
  VO_SlotRoutine<VO_SLOT_Enable>(&vo_immediateTable)(GL_FOG);
  // The record byte shows that the slot leads to a wrapper that keeps the record. The generic
  // routine would have set the live fog bit and left this byte at 0.
  EXPECT_EQ(Context()->fogEnable, 1);
  VO_SlotRoutine<VO_SLOT_Disable>(&vo_immediateTable)(GL_FOG);
  EXPECT_EQ(Context()->fogEnable, 0);
}

}  // namespace
