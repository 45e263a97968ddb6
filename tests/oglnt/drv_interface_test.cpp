// The interface exports besides creation and make-current: version check, procedure lookup,
// sharing of lists and textures, copying attribute groups, layer-plane descriptions, palettes,
// realize and swap, with their bounds.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "context_fixture.h"
#include "kernel32.h"
#include "memory.h"
#include "list.h"
#include "texture_objects.h"
#include "thread_info.h"

namespace {

using context_test::kRgbaFull;
using context_test::kRgbaPlain;
using core_test::Board;
using core_test::EscapesOf;

// Adds nothing to ContextTest. It gives these tests a suite name and serves as the base for the
// sharing, copying and palette fixtures below.
class InterfaceTest : public context_test::ContextTest {};

TEST_F(InterfaceTest, OnlyVersionTwoIsAccepted) {
  const struct {
    ULONG version;
    // The values on both sides of 2 and both ends of the ULONG range are tried, so a check for "at
    // least" or "at most" 2 would fail here too.
    BOOL accepted;
  } cases[] = {{0, FALSE}, {1, FALSE}, {2, TRUE}, {3, FALSE}, {0xffffffff, FALSE}};
  for (const auto& c : cases) EXPECT_EQ(DrvValidateVersion(c.version), c.accepted) << c.version;
}

// ---- Procedure lookup ----------------------------------------------------------------------

TEST_F(InterfaceTest, NoExtensionProcedureIsOffered) {
  VO_Context* context = Create(kRgbaFull);
  ASSERT_TRUE(MakeCurrent(context, kRgbaFull));
  // A made-up error code is planted before the call, so the code read afterwards must have been
  // set by the lookup and not left over from earlier.
  SetLastError(1234);
  EXPECT_EQ(DrvGetProcAddress("glAddSwapHintRectWIN"), nullptr);
  EXPECT_EQ(GetLastError(), DWORD{ERROR_PROC_NOT_FOUND});
  SetLastError(1234);
  EXPECT_EQ(DrvGetProcAddress(""), nullptr);
  EXPECT_EQ(GetLastError(), DWORD{ERROR_PROC_NOT_FOUND}) << "the empty name is an unknown name";

  // The result stays null after the release but the error changes: without a current context the
  // lookup reports an invalid handle, whatever the name.
  DrvReleaseContext(VO_ContextHandle(context));
  EXPECT_EQ(DrvGetProcAddress("glAddSwapHintRectWIN"), nullptr);
  EXPECT_EQ(GetLastError(), DWORD{ERROR_INVALID_HANDLE});

  // The last error belongs to a thread, so it has to be read inside the new thread and carried out
  // in this variable. That thread never made a context current.
  DWORD withoutRecord = 0;
  std::thread([&] {
    SetLastError(0);
    DrvGetProcAddress("glAnything");
    withoutRecord = GetLastError();
  }).join();
  EXPECT_EQ(withoutRecord, DWORD{ERROR_INVALID_HANDLE});
  EXPECT_TRUE(Delete(context));
}

// ---- Sharing lists and textures ------------------------------------------------------------

class ShareTest : public InterfaceTest {
 protected:
  // The fatal assertion here makes the framework skip the test body but still run TearDown, which
  // is why TearDown checks each pointer for null.
  void SetUp() override {
    InterfaceTest::SetUp();
    first = Create(kRgbaFull);
    second = Create(kRgbaPlain);
    ASSERT_TRUE(first && second);
  }
  // Both contexts have to be gone before the heap is counted, and the count comes before the base
  // fixture is taken down. A test that deletes one of them itself must set its pointer to null,
  // and one that creates another context must delete it.
  void TearDown() override {
    for (VO_Context* c : {first, second}) {
      if (c != nullptr) Delete(c);
    }
    EXPECT_EQ(BlocksSinceAttach(), 0u) << "every namespace freed once";
    InterfaceTest::TearDown();
  }
  // The giver comes first and the receiver second: on success "to" drops its own namespaces and
  // refers to those of "from".
  BOOL Share(VO_Context* from, VO_Context* to) {
    return DrvShareLists(VO_ContextHandle(from), VO_ContextHandle(to));
  }
  VO_Context* first = nullptr;
  VO_Context* second = nullptr;
};

TEST_F(ShareTest, AFreshContextTakesTheOthersNamespaces) {
  // Counted once both contexts exist, so the drop of two is the second's list namespace and its
  // texture namespace, one block each.
  const uint32_t blocks = platform::heap::LiveBlocks();
  EXPECT_TRUE(Share(first, second));
  EXPECT_EQ(second->listNamespace, first->listNamespace);
  EXPECT_EQ(second->textureNamespace, first->textureNamespace);
  EXPECT_EQ(first->listNamespace->refCount, 2);
  EXPECT_EQ(first->textureNamespace->refCount, 2);
  EXPECT_EQ(platform::heap::LiveBlocks(), blocks - 2) << "the second's own namespaces are freed";
  // The namespaces outlive either context.
  EXPECT_TRUE(Delete(first));
  // Keeps TearDown from deleting the same context a second time.
  first = nullptr;
  EXPECT_EQ(second->listNamespace->refCount, 1);
  EXPECT_EQ(second->textureNamespace->refCount, 1);
}

// Giver and receiver are the same object here. Releasing the old namespaces before taking the new
// ones would free what is still in use, and counting the context twice would leave the count at 2,
// so nothing could free them at the end.
TEST_F(ShareTest, AContextSharedWithItselfKeepsItsNamespaces) {
  VO_ListNamespace* lists = first->listNamespace;
  VO_TextureNamespace* textures = first->textureNamespace;
  EXPECT_TRUE(Share(first, first));
  EXPECT_EQ(first->listNamespace, lists);
  EXPECT_EQ(first->textureNamespace, textures);
  EXPECT_EQ(lists->refCount, 1);
  EXPECT_EQ(textures->refCount, 1);
}

// One way to make the second context unfit to receive. The name becomes part of the test's name,
// so it must be unique and hold letters and digits without spaces.
struct RefusalCase {
  const char* name;
  void (*arrange)(VO_Context* first, VO_Context* second, VO_Context* third);
};

// The test framework finds this by argument lookup, so it has to stand in the namespace of the
// type. Without it a failing case would be printed as raw bytes.
void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.name; }

const RefusalCase kRefusals[] = {
    {"ReceiverStoredAList",
     [](VO_Context*, VO_Context* second, VO_Context*) {
       // No list is stored: an empty bucket table is already enough for the refusal. The table
       // comes from the driver's allocator because it is freed along with the namespace, and
       // TearDown counts the blocks.
       second->listNamespace->buckets =
           static_cast<VO_List**>(VO_AllocZeroed(VO_LIST_HASH_BUCKETS, sizeof(VO_List*)));
     }},
    {"ReceiverMadeATexture",
     [](VO_Context*, VO_Context* second, VO_Context*) {
       second->textureNamespace->buckets = static_cast<VO_TextureNameEntry**>(
           VO_AllocZeroed(1021, sizeof(VO_TextureNameEntry*)));
     }},
    {"ReceiverAlreadyShares",
     [](VO_Context*, VO_Context* second, VO_Context* third) {
       // After this the second context holds the third's namespaces, each with a count of 2. The
       // assertion is allowed because the lambda returns void; if it fails it leaves the lambda,
       // not the test.
       ASSERT_TRUE(DrvShareLists(VO_ContextHandle(third), VO_ContextHandle(second)));
     }},
};

// The parameter comes through the plain interface because ShareTest already derives from the
// framework's test class, which must not be inherited twice.
class ShareRefusalTest : public ShareTest, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(ShareRefusalTest, ChangesNothing) {
  VO_Context* third = Create(kRgbaPlain);
  ASSERT_NE(third, nullptr);
  GetParam().arrange(first, second, third);
  // Read after the arrangement, since the case that shares with the third context replaces these
  // pointers.
  VO_ListNamespace* lists = second->listNamespace;
  VO_TextureNamespace* textures = second->textureNamespace;
  // The count is 1 in the first two cases and 2 where the third context shares, so it is
  // remembered instead of written as a constant.
  const int32_t listRefs = lists->refCount;
  EXPECT_FALSE(Share(first, second));
  EXPECT_EQ(second->listNamespace, lists);
  EXPECT_EQ(second->textureNamespace, textures);
  EXPECT_EQ(lists->refCount, listRefs);
  // The giver's counts must stay at 1 as well: a reference taken before the refusal would keep its
  // namespaces from ever being freed.
  EXPECT_EQ(first->listNamespace->refCount, 1);
  EXPECT_EQ(first->textureNamespace->refCount, 1);
  // The fixture doesn't know this context, so it must go before TearDown counts the blocks.
  EXPECT_TRUE(Delete(third));
}

INSTANTIATE_TEST_SUITE_P(Refusals, ShareRefusalTest, ::testing::ValuesIn(kRefusals),
                         [](const auto& info) { return std::string(info.param.name); });

// The other handle is valid in both calls, so the refusal can come only from the zero.
TEST_F(ShareTest, NullHandlesAreRefused) {
  EXPECT_FALSE(DrvShareLists(0, VO_ContextHandle(second)));
  EXPECT_FALSE(DrvShareLists(VO_ContextHandle(first), 0));
}

// ---- Copying attribute groups ----------------------------------------------------------------

class CopyTest : public ShareTest {
 protected:
  // A byte image of the whole object, with pointers compared as addresses. It shows a change to
  // any field without naming it, but not changes in memory the context points to.
  std::vector<uint8_t> Bytes(const VO_Context* c) const {
    const auto* p = reinterpret_cast<const uint8_t*>(c);
    return std::vector<uint8_t>(p, p + sizeof(VO_Context));
  }
  BOOL Copy(UINT mask) {
    return DrvCopyContext(VO_ContextHandle(first), VO_ContextHandle(second), mask);
  }
};

TEST_F(CopyTest, NoGroupAndUnknownBitsCopyNothing) {
  // These three fields belong to different groups and now differ from the second context, so a
  // copy that ignored the mask would show up in the byte comparison.
  first->stencilRef = 9;
  first->hints[0] = GL_NICEST;
  first->listBase = 40;
  const std::vector<uint8_t> before = Bytes(second);
  EXPECT_TRUE(Copy(0));
  // Bits outside the known groups are ignored and not refused, so the call still succeeds.
  EXPECT_TRUE(Copy(~GLbitfield{GL_ALL_ATTRIB_BITS}));
  EXPECT_EQ(Bytes(second), before);
}

// Each change also alters one field outside the group on the source. "untouched" then checks that
// the destination still has its default there, so a copy that takes too much fails as well as one
// that takes too little.
struct GroupCase {
  const char* name;
  UINT mask;
  void (*change)(VO_Context& c);       // on the source
  bool (*copied)(const VO_Context& c);  // on the destination
  bool (*untouched)(const VO_Context& c);
};

void PrintTo(const GroupCase& c, std::ostream* os) { *os << c.name; }

const GroupCase kGroups[] = {
    {"Stencil", GL_STENCIL_BUFFER_BIT,
     [](VO_Context& c) {
       c.stencilFunc = GL_EQUAL, c.stencilRef = 3, c.stencilWriteMask = 7, c.clearStencil = 5;
       // The depth function is the field outside the group: the source goes to GL_GREATER while
       // the destination must stay at GL_LESS. The stencil test enable does travel with this
       // group.
       c.stencilTestEnable = 1, c.depthFunc = GL_GREATER;
     },
     [](const VO_Context& c) {
       return c.stencilFunc == GL_EQUAL && c.stencilRef == 3 && c.stencilWriteMask == 7 &&
              c.clearStencil == 5 && c.stencilTestEnable == 1;
     },
     [](const VO_Context& c) { return c.depthFunc == GL_LESS; }},
    {"ColorBuffer", GL_COLOR_BUFFER_BIT,
     [](VO_Context& c) {
       c.blendEnable = 1, c.blendSource = GL_SRC_ALPHA, c.clearColor[2] = 0.5f;
       // Fog enable is the outsider here, though the blend enable next to it belongs to the group.
       c.colorWrite[1] = 0, c.logicOp = GL_XOR, c.fogEnable = 1;
     },
     [](const VO_Context& c) {
       return c.blendEnable == 1 && c.blendSource == GL_SRC_ALPHA && c.clearColor[2] == 0.5f &&
              c.colorWrite[1] == 0 && c.logicOp == GL_XOR;
     },
     [](const VO_Context& c) { return c.fogEnable == 0; }},
    {"Enable", GL_ENABLE_BIT,
     [](VO_Context& c) {
       c.lightEnables[3] = 1, c.map2Enables[8] = 1, c.scissorTestEnable = 1, c.stencilRef = 4;
     },
     [](const VO_Context& c) {
       return c.lightEnables[3] == 1 && c.map2Enables[8] == 1 && c.scissorTestEnable == 1;
     },
     [](const VO_Context& c) { return c.stencilRef == 0; }},
    {"Hint", GL_HINT_BIT, [](VO_Context& c) { c.hints[VO_HINT_FOG] = GL_NICEST, c.listBase = 4; },
     [](const VO_Context& c) { return c.hints[VO_HINT_FOG] == GL_NICEST; },
     [](const VO_Context& c) { return c.listBase == 0; }},
    {"PolygonStipple", GL_POLYGON_STIPPLE_BIT,
     [](VO_Context& c) { c.polygonStipple[31] = 0x55, c.polygonStippleChip[31] = 0x55000000; },
     [](const VO_Context& c) {
       // Row 31 is the last of the 32 rows, so a copy that stops short is noticed. Both stored
       // forms of the pattern have to arrive.
       return c.polygonStipple[31] == 0x55 && c.polygonStippleChip[31] == 0x55000000;
     },
     [](const VO_Context& c) { return c.polygonStipple[0] == ~0u; }},
};

class GroupTest : public CopyTest, public ::testing::WithParamInterface<GroupCase> {};

TEST_P(GroupTest, CopiesTheGroupAndNothingElse) {
  const GroupCase& c = GetParam();
  c.change(*first);
  EXPECT_TRUE(Copy(c.mask));
  EXPECT_TRUE(c.copied(*second));
  EXPECT_TRUE(c.untouched(*second));
}

INSTANTIATE_TEST_SUITE_P(Groups, GroupTest, ::testing::ValuesIn(kGroups),
                         [](const auto& info) { return std::string(info.param.name); });

// A map of another size gets a table of the source's size with all its entries; the pack and
// unpack layouts stay the destination's.
TEST_F(CopyTest, PixelMapsAreCopiedWholeIntoTablesOfTheirOwn) {
  const uint32_t kRToR = GL_PIXEL_MAP_R_TO_R - VO_FIRST_PIXEL_MAP;
  VO_PixelMap& map = first->pixel.maps[kRToR];
  // The context owns its table and frees it on deletion. The old one is therefore released before
  // it is replaced, and the new one comes from the same allocator.
  VO_FreeMemory(map.values);
  const float values[5] = {0.1f, 0.2f, 0.3f, 0.4f, 0.5f};
  map.values = VO_AllocMemory(sizeof values);
  std::memcpy(map.values, values, sizeof values);
  map.size = 5;
  first->pixel.zoomX = 2.0f;
  first->pixel.unpack.alignment = 1;

  EXPECT_TRUE(Copy(GL_PIXEL_MODE_BIT));
  const VO_PixelMap& copy = second->pixel.maps[kRToR];
  ASSERT_EQ(copy.size, 5);
  // Two contexts holding one table would both free it, so equal contents must lie at different
  // addresses.
  EXPECT_NE(copy.values, map.values);
  EXPECT_EQ(std::memcmp(copy.values, values, sizeof values), 0);
  EXPECT_EQ(second->pixel.zoomX, 2.0f);
  // The pack and unpack layouts are client state, outside the group.
  EXPECT_EQ(second->pixel.unpack.alignment, 4);
  // The maps whose size did not change must keep separate tables too.
  for (uint32_t i = 0; i < VO_PIXEL_MAPS; ++i) {
    if (i != kRToR) {
      EXPECT_NE(second->pixel.maps[i].values, first->pixel.maps[i].values) << i;
    }
  }
}

TEST_F(CopyTest, AMapWhoseTableCannotBeHadKeepsItsOwn) {
  const uint32_t kIToI = 0;
  VO_PixelMap& map = first->pixel.maps[kIToI];
  VO_FreeMemory(map.values);
  // Four entries against the destination's one force the copy to ask for a new table, which is the
  // request that is made to fail.
  map.values = VO_AllocZeroed(4, sizeof(uint32_t));
  map.size = 4;
  void* const own = second->pixel.maps[kIToI].values;
  // Armed only after the source's table has been allocated, so that the failure hits the copy. It
  // is reset right after the call, before anything else allocates.
  platform::heap::FailNthCall(1);
  EXPECT_TRUE(Copy(GL_PIXEL_MODE_BIT));
  platform::heap::ResetFailures();
  // Size and table have to stay a pair: a size of 4 with the old table of one entry would let
  // later reads run past its end. The call as a whole still reports success.
  EXPECT_EQ(second->pixel.maps[kIToI].size, 1);
  EXPECT_EQ(second->pixel.maps[kIToI].values, own);
}

// ---- Layer planes and palettes ---------------------------------------------------------------

TEST_F(InterfaceTest, ADescriptionCopiesAtMostTheDescriptor) {
  const LAYERPLANEDESCRIPTOR expected = *Board().config().Layer(kRgbaFull, 0);
  // Nothing, a part, exactly the 32 bytes of the descriptor, one byte more, and far more than the
  // 64-byte buffer holds. At 33 an unbounded copy would change byte 32, which must still be 0xAB.
  for (const UINT bytes : {0u, 12u, 32u, 33u, 4096u}) {
    SCOPED_TRACE(testing::Message() << bytes << " bytes");
    std::vector<uint8_t> out(64, 0xAB);
    ASSERT_TRUE(DrvDescribeLayerPlane(Dc(kRgbaFull), kRgbaFull, 0, bytes,
                                      reinterpret_cast<LAYERPLANEDESCRIPTOR*>(out.data())));
    const size_t copied = std::min<size_t>(bytes, 32);
    EXPECT_EQ(std::memcmp(out.data(), &expected, copied), 0);
    EXPECT_TRUE(std::all_of(out.begin() + copied, out.end(), [](uint8_t b) { return b == 0xAB; }));
    // The packet carries the caller's count unbounded: for 4096, the escape names 4096 while 32
    // bytes are copied out.
    EXPECT_EQ(EscapesOf(VO_ESC_DESCRIBE_LAYER_PLANE).back().As<VO_DescribeLayerPlanePacket>().bytes,
              bytes);
  }
  LAYERPLANEDESCRIPTOR untouched{};
  // A mark to show that a refused layer leaves the caller's structure alone.
  untouched.nSize = 77;
  EXPECT_FALSE(DrvDescribeLayerPlane(Dc(kRgbaFull), kRgbaFull, 5, 32, &untouched));
  EXPECT_EQ(untouched.nSize, 77);
}

struct PaletteCase {
  const char* name;
  int start, count;
  // Also the value that both calls must return. It is the smaller of the count and 256 minus the
  // start: 250 and 10 give 6, 0 and 257 give 256.
  uint32_t sent;  // entries the packet names; 0: nothing sent
};

void PrintTo(const PaletteCase& c, std::ostream* os) { *os << c.name; }

const PaletteCase kPalettes[] = {
    {"Some", 10, 5, 5},
    {"Whole", 0, 256, 256},
    {"OneTooMany", 0, 257, 256},
    {"PastTheEnd", 250, 10, 6},
    {"LastEntry", 255, 1, 1},
    {"None", 0, 0, 0},
    {"NegativeCount", 0, -3, 0},
    {"NegativeStart", -1, 4, 0},
    {"StartBeyond", 256, 1, 0},
};

class PaletteTest : public InterfaceTest, public ::testing::WithParamInterface<PaletteCase> {};

TEST_P(PaletteTest, CountsAreBoundedToThePalette) {
  const PaletteCase& c = GetParam();
  const HDC hdc = Dc(kRgbaFull);
  // Larger than the palette, so the request for 257 has valid memory behind it and the entry after
  // the last one delivered exists even for 256. Each color differs from the others, so entries
  // shifted by one would not match.
  std::vector<COLORREF> colors(300);
  for (size_t i = 0; i < colors.size(); ++i) colors[i] = 0x10000 + uint32_t(i);
  EXPECT_EQ(DrvSetLayerPaletteEntries(hdc, 1, c.start, c.count, colors.data()), int(c.sent));
  std::vector<COLORREF> read(300, 0xDEADBEEF);
  // Reads back the range just written, so the first entry read must be the first one set, whatever
  // the start.
  EXPECT_EQ(DrvGetLayerPaletteEntries(hdc, 1, c.start, c.count, read.data()), int(c.sent));
  const auto sets = EscapesOf(VO_ESC_SET_LAYER_PALETTE);
  const auto gets = EscapesOf(VO_ESC_GET_LAYER_PALETTE);
  if (c.sent == 0) {
    EXPECT_TRUE(sets.empty());
    EXPECT_TRUE(gets.empty());
    return;
  }
  ASSERT_EQ(sets.size(), 1u);
  const auto set = sets[0].As<VO_SetLayerPalettePacket>();
  EXPECT_EQ(set.layer, 1u);
  EXPECT_EQ(set.first, uint32_t(c.start));
  EXPECT_EQ(set.count, c.sent);
  // The input size is that of the packet structure, whether one entry or 256 are set.
  EXPECT_EQ(sets[0].cbIn, int32_t(sizeof(VO_SetLayerPalettePacket)));
  ASSERT_EQ(gets.size(), 1u);
  EXPECT_EQ(gets[0].As<VO_GetLayerPalettePacket>().count, c.sent);
  EXPECT_TRUE(std::equal(read.begin(), read.begin() + c.sent, colors.begin()));
  EXPECT_EQ(read[c.sent], 0xDEADBEEF) << "nothing beyond the entries delivered";
}

INSTANTIATE_TEST_SUITE_P(Ranges, PaletteTest, ::testing::ValuesIn(kPalettes),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(InterfaceTest, ADisplayDriverAnsweringMoreEntriesThanAskedForOverrunsNothing) {
  // The answer exceeds both the 5 entries asked for and the 8 in the buffer, so using it as the
  // copy length would write past the end.
  Board().ForceResult(VO_ESC_GET_LAYER_PALETTE, 300);
  std::vector<COLORREF> read(8, 0xDEADBEEF);
  EXPECT_EQ(DrvGetLayerPaletteEntries(Dc(kRgbaFull), 1, 0, 5, read.data()), 5);
  EXPECT_EQ(read[5], 0xDEADBEEF);
  // The reported number is the answer held between 0 and the 5 entries requested: 77 becomes 5, 3
  // stays 3 and -1 becomes 0.
  for (const auto& [answered, reported] : {std::pair{77, 5}, {100000, 5}, {3, 3}, {-1, 0}}) {
    Board().ForceResult(VO_ESC_SET_LAYER_PALETTE, answered);
    EXPECT_EQ(DrvSetLayerPaletteEntries(Dc(kRgbaFull), 1, 0, 5, read.data()), reported)
        << "the display driver answered " << answered << " for 5 entries";
  }
}

TEST_F(InterfaceTest, PalettesNeedAThreadRecord) {
  // With the channel refused, the new thread below cannot get a record. Both results start at -1,
  // so the zeros checked later come from the calls.
  Board().ForceResult(VO_ESC_OPEN_CHANNEL, 0);
  int got = -1, set = -1;
  COLORREF entries[4] = {};
  std::thread([&] {
    got = DrvGetLayerPaletteEntries(Dc(kRgbaFull), 1, 0, 4, entries);
    set = DrvSetLayerPaletteEntries(Dc(kRgbaFull), 1, 0, 4, entries);
  }).join();
  EXPECT_EQ(got, 0);
  EXPECT_EQ(set, 0);
  EXPECT_TRUE(EscapesOf(VO_ESC_GET_LAYER_PALETTE).empty());
}

TEST_F(InterfaceTest, RealizeAndSwapReportTheEscapesResultWithoutAThreadRecord) {
  for (const int32_t result : {1, 0, -1}) {
    SCOPED_TRACE(testing::Message() << "result " << result);
    Board().ForceResult(VO_ESC_REALIZE_LAYER_PALETTE, result);
    Board().ForceResult(VO_ESC_SWAP_LAYER_BUFFERS, result);
    BOOL realized = -1, swapped = -1;
    // Starts as some non-null pointer, so the null found later was really read from the slot. The
    // slot belongs to a thread and must be read on the new one.
    void* record = this;
    std::thread([&] {
      realized = DrvRealizeLayerPalette(Dc(kRgbaFull), 1, TRUE);
      swapped = DrvSwapLayerBuffers(Dc(kRgbaFull), WGL_SWAP_MAIN_PLANE);
      record = platform::GetGlClientSlot();
    }).join();
    // A negative result is a failure too: passing -1 through as a BOOL would count as true.
    EXPECT_EQ(realized, result > 0 ? TRUE : FALSE);
    EXPECT_EQ(swapped, result > 0 ? TRUE : FALSE);
    EXPECT_EQ(record, nullptr) << "no record is made";
  }
  // The last of the three rounds is inspected; the packet is the same in each, since just the
  // forced result differs.
  EXPECT_EQ(EscapesOf(VO_ESC_REALIZE_LAYER_PALETTE).back().As<VO_RealizeLayerPalettePacket>().realize,
            uint32_t{TRUE});
  EXPECT_EQ(EscapesOf(VO_ESC_SWAP_LAYER_BUFFERS).back().As<VO_SwapLayerBuffersPacket>().planes,
            uint32_t{WGL_SWAP_MAIN_PLANE});
}

TEST_F(InterfaceTest, ASwapSubmitsWhatTheCurrentContextQueuedFirst) {
  VO_Context* context = Create(kRgbaFull);
  ASSERT_TRUE(MakeCurrent(context, kRgbaFull));
  vo_liveState.dirtyFlags |= VO_DIRTY_PENDING_OUTPUT;  // a clear only reached the image
  EXPECT_TRUE(DrvSwapLayerBuffers(Dc(kRgbaFull), WGL_SWAP_MAIN_PLANE));
  const auto submits = EscapesOf(VO_ESC_SUBMIT);
  const auto swaps = EscapesOf(VO_ESC_SWAP_LAYER_BUFFERS);
  ASSERT_EQ(submits.size(), 1u);
  ASSERT_EQ(swaps.size(), 1u);
  // The sequence number orders escapes of different kinds. Swapping before the submit would show a
  // picture without the queued drawing.
  EXPECT_LT(submits[0].sequence, swaps[0].sequence);

  // A thread without a current context has nothing queued: the release submitted it.
  DrvReleaseContext(VO_ContextHandle(context));
  // Counted after the release, because the release sends a submit of its own. From here the number
  // must not grow.
  const size_t released = EscapesOf(VO_ESC_SUBMIT).size();
  // The flag is set again by hand with no context current, so the swap has to go by the current
  // context and not by the flag alone.
  vo_liveState.dirtyFlags |= VO_DIRTY_PENDING_OUTPUT;
  EXPECT_TRUE(DrvSwapLayerBuffers(Dc(kRgbaFull), WGL_SWAP_MAIN_PLANE));
  EXPECT_EQ(EscapesOf(VO_ESC_SUBMIT).size(), released);
  EXPECT_TRUE(Delete(context));
}

}  // namespace
