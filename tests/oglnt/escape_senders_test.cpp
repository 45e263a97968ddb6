// The four senders, white-box against the simulated board: the bytes of every packet, the DC
// each goes to, what comes back, the submit-update-hold bracket of the pixel escapes, the
// upload sizes, and the bounds on sizes and the display driver's answers.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "command_buffer.h"
#include "context.h"
#include "current_context.h"
#include "device.h"
#include "device_desc.h"
#include "escape_guards.h"
#include "escape_senders.h"
#include "geometry/vertex_packets.h"
#include "register_image.h"
#include "state_block.h"
#include "support/board_world.h"
#include "thread_info.h"

namespace {

using core_test::Board;
using core_test::EscapeCount;
using core_test::EscapesOf;
using core_test::HandleWord;

constexpr platform::Rect kWindow = core_test::kThreadWindow;

template <class Packet>
std::vector<uint8_t> Bytes(const Packet& packet) {
  // The copy takes the object as it lies in memory, padding included, so the expected packets are
  // value-initialised and then filled field by field. A field the test does not set is expected to
  // be zero.
  const auto* bytes = reinterpret_cast<const uint8_t*>(&packet);
  return {bytes, bytes + sizeof packet};
}

uint32_t Address(const void* pointer) {
  // Keeps the low 32 bits, the width of the address fields in the packets. The result is a usable
  // address only where the process's pointers fit in 32 bits.
  return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(pointer));
}

// A thread with its record and channel, made current on a window of the board with a device
// whose register image is the channel's shared block.
class SenderTest : public core_test::ThreadWindowWorld {
 protected:
  void SetUp() override {
    ThreadWindowWorld::SetUp();
    // A failed ASSERT leaves only the function it stands in, so the base set-up may return here
    // without a thread record. The next line would then follow a null pointer.
    if (HasFatalFailure()) return;
    sharedInfo = info->channel->sharedInfo;
    vo_liveState.sharedInfo = sharedInfo;
    // The thread's context submits from the channel's DMA buffers.
    const VO_ChannelInfo& channel = *info->channel;
    // The buffers, stride and kick index are filled in before VO_StartBatch, which opens a batch
    // in buffer A from this state.
    vo_liveState.cmdBufferA = channel.bufferA;
    vo_liveState.cmdBufferB = channel.bufferB;
    vo_liveState.cmdBufferSize = channel.bufferSize;
    vo_liveState.apertureBase = channel.aperture;
    vo_liveState.vertexStride = VO_SLOT_PLAIN_STRIDE;
    vo_liveState.vertexKickIndex = VO_SLOT_PLAIN_KICK;
    VO_StartBatch(&vo_liveState, channel.bufferA);

    VO_DeviceDesc desc{};
    desc.kind = VO_DEVICE_KIND;
    desc.width = kWindow.right - kWindow.left;
    desc.height = kWindow.bottom - kWindow.top;
    desc.layerDrawBuffer = VO_DRAW_FRONT;
    desc.hardwareRecord.registerImage = sharedInfo;
    desc.hardwareRecord.fourthChannel = 1;
    desc.hardwareRecord.pixelModeCode = 17;
    desc.hardwareRecord.channelOrder = 1;
    // The descriptor holds the address of a record inside itself, so it must stay in place and
    // must not be copied before VO_CreateDevice has read it.
    desc.hardware = Address(&desc.hardwareRecord);
    device = VO_CreateDevice(&desc);
    ASSERT_NE(device, nullptr);
    VO_DeviceRefreshAll(device);
    vo_currentDevice = device;
    context = std::make_unique<VO_Context>();
    context->device = device;
    info->currentContext = context.get();
    vo_currentContext = context.get();
    // Taken last, so the escapes that the set-up itself causes are not counted by NewEscapes().
    escapes0 = EscapeCount();
  }
  void TearDown() override {
    // The globals are cleared before the device they point to is destroyed, and the base goes last
    // because it owns the thread record used here. The null checks cover a set-up that stopped
    // early.
    vo_currentContext = nullptr;
    vo_currentDevice = nullptr;
    if (info != nullptr) info->currentContext = nullptr;
    if (device != nullptr) VO_DestroyDevice(device);
    ThreadWindowWorld::TearDown();
  }

  // Escapes since the thread was set up (its channel escape is the first).
  size_t NewEscapes() const { return EscapeCount() - escapes0; }
  uint32_t Shared(uint32_t offset) const { return board::SharedWord(sharedInfo, offset); }
  void SetShared(uint32_t offset, uint32_t value) const {
    board::SetSharedWord(sharedInfo, offset, value);
  }

  uint32_t sharedInfo = 0;
  VO_Device* device = nullptr;
  std::unique_ptr<VO_Context> context;
  size_t escapes0 = 0;
};

// Every sender once: sub-command, mode, sizes, the DC and every packet byte.
TEST_F(SenderTest, EachSenderSendsItsPacketOnItsDc) {
  uint32_t pixels[4 * 3];
  // Makes twelve different pixels, from 0xFF000000 through 0xFF010203 up to 0xFF0B1621, so swapped
  // rows, columns or colour bytes would show when the rectangle is read back.
  for (uint32_t i = 0; i < 12; ++i) pixels[i] = 0xFF000000u | (i * 0x10203u);
  uint32_t readBack[4 * 3];
  // Shared by three of the rows below: the allocation fills in handle and offset, the upload uses
  // the offset, and the release gives the block back. The order of the rows therefore matters.
  VO_BoardMemoryRequest memory{0, VO_NO_BOARD_OFFSET, 8192};
  // The image is 64 by 32 with one byte per texel, that is 2048 bytes or 512 words, which is 32
  // words a row times 16 rows. These are also the sizes expected in the upload packet.
  std::vector<uint32_t> texels(32 * 16, 0x5A5A5A5A);
  VO_TextureImage image{};
  image.tiledTexels = texels.data();
  image.log2Width = 6;
  image.log2Height = 5;
  VO_ResidentLevel level{&image, 1, 0, 7};

  struct Row {
    const char* sender;
    std::function<std::vector<uint8_t>()> send;  // sends, returns the packet it must have sent
    uint32_t command;
    int32_t cbIn, cbOut;
    board::DcRole role;
  };
  const Row rows[] = {
      {"VO_WriteRect",
       [&] {
         VO_WriteRect(nullptr, 110, 200, 4, 3, pixels);
         auto p = VO_WritePixelsPacket{};
         p.header = {VO_ESC_WRITE_PIXELS, VO_ESC_MODE_DRAWABLE, {0, 0}};
         p.x = 110, p.y = 200, p.width = 4, p.height = 3;
         p.sharedInfo = sharedInfo;
         p.pixels = Address(pixels);
         return Bytes(p);
       },
       VO_ESC_WRITE_PIXELS, 40, 0, board::DcRole::Window},
      {"VO_ReadRect",
       [&] {
         // The packet carries no destination address. The pixels come back through the escape's
         // output instead, and its size follows from the rectangle: 4 x 3 pixels of 4 bytes are
         // the 48 bytes in this row. The row relies on the write before it for its contents.
         VO_ReadRect(nullptr, 110, 200, 4, 3, VO_READ_FRONT, readBack);
         auto p = VO_ReadPixelsPacket{};
         p.header = {VO_ESC_READ_PIXELS, VO_ESC_MODE_DRAWABLE, {0, 0}};
         p.x = 110, p.y = 200, p.width = 4, p.height = 3;
         p.sharedInfo = sharedInfo;
         p.buffer = VO_READ_FRONT;
         return Bytes(p);
       },
       VO_ESC_READ_PIXELS, 40, 48, board::DcRole::Window},
      {"VO_ManageBoardMemory allocate",
       [&] {
         EXPECT_EQ(VO_ManageBoardMemory(nullptr, VO_BOARD_ALLOCATE, &memory), 0);
         auto p = VO_BoardMemoryPacket{};
         p.header = {VO_ESC_BOARD_MEMORY, VO_ESC_MODE_NONE, {0, 0}};
         p.operation = VO_BOARD_MEMORY_ALLOCATE;
         p.offset = VO_BOARD_NO_MEMORY;
         p.size = 8192;
         return Bytes(p);
       },
       VO_ESC_BOARD_MEMORY, 36, 16, board::DcRole::Private},
      {"VO_UploadImage",
       [&] {
         // Set here and not where the level is declared, because the offset exists only once the
         // allocation row has run.
         level.boardOffset = memory.offset;
         EXPECT_EQ(VO_UploadImage(&level), 0);
         auto p = VO_LoadTexturePacket{};
         p.header = {VO_ESC_LOAD_TEXTURE, 0, {0, 0}};
         p.offset = static_cast<uint32_t>(memory.offset);
         p.width = 32;
         p.height = 16;
         p.texels = Address(texels.data());
         return Bytes(p);
       },
       VO_ESC_LOAD_TEXTURE, 36, 0, board::DcRole::Private},
      {"VO_ManageBoardMemory release",
       [&] {
         // Copied first, since the release may change the request, while the expected packet needs
         // the handle, offset and size as they were sent.
         const VO_BoardMemoryRequest held = memory;
         EXPECT_EQ(VO_ManageBoardMemory(nullptr, VO_BOARD_RELEASE, &memory), 0);
         auto p = VO_BoardMemoryPacket{};
         p.header = {VO_ESC_BOARD_MEMORY, VO_ESC_MODE_NONE, {0, 0}};
         p.operation = VO_BOARD_MEMORY_FREE;
         p.handle = static_cast<uint32_t>(held.handle);
         p.offset = static_cast<uint32_t>(held.offset);
         p.size = static_cast<uint32_t>(held.size);
         return Bytes(p);
       },
       VO_ESC_BOARD_MEMORY, 36, 16, board::DcRole::Private},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.sender);
    const size_t before = EscapeCount();
    const std::vector<uint8_t> expected = row.send();
    // Exactly one more escape, so the record taken from the back of the list below is surely the
    // one this sender caused.
    ASSERT_EQ(EscapeCount(), before + 1);
    const board::EscapeRecord& sent = Board().records().escapes.back();
    EXPECT_EQ(sent.command, row.command);
    EXPECT_EQ(sent.cbIn, row.cbIn);
    EXPECT_EQ(sent.cbOut, row.cbOut);
    EXPECT_EQ(sent.role, row.role);
    // The pixel senders must use the DC of the window, and the memory and texture senders the
    // thread's private DC. Comparing the handle as well as the role rules out another DC of the
    // same kind.
    EXPECT_EQ(sent.hdc, HandleWord(row.role == board::DcRole::Window ? window.hdc : info->privateDc));
    EXPECT_EQ(sent.packet, expected);
    EXPECT_GT(sent.result, 0) << sent.refusal;
  }

  // What came back: the rectangle just written, and the board's block for the request.
  EXPECT_EQ(std::memcmp(readBack, pixels, sizeof pixels), 0);
  ASSERT_EQ(Board().records().boardMemory.size(), 2u);
  const board::BoardMemoryRecord& allocated = Board().records().boardMemory[0];
  EXPECT_TRUE(allocated.done);
  EXPECT_EQ(memory.handle, static_cast<int32_t>(allocated.handle));
  EXPECT_EQ(memory.size, 8192);
  EXPECT_TRUE(Board().records().boardMemory[1].done);
  // Both requests were carried out, so the block allocated above is free again and nothing stays
  // behind on the board.
  EXPECT_EQ(Board().textureMemory().liveBlocks(), 0u);
}

// What the pixel escapes do around the escape itself, seen at each step.
struct Moment {
  uint32_t hold;
  uint32_t fogColor;
  uint32_t submits;
};

class BracketTest : public SenderTest {
 protected:
  void SetUp() override {
    SenderTest::SetUp();
    // The watcher is a nested struct with no link to its fixture and reaches it through this
    // pointer, so the pointer must be set before the watcher is installed and sees its first
    // escape.
    self = this;
    platform::InstallDisplayDriver(&watcher);
    fogBefore = Shared(VO_RI_FOG_COLOR);
    // A change the update must bring into the image before the display driver looks.
    VO_DeviceSetFogColor(device, 255, 0, 0, 0);
  }
  void TearDown() override {
    board::StartBoard();
    SenderTest::TearDown();
  }

  Moment Now() const { return {Shared(VO_SI_HOLD), Shared(VO_RI_FOG_COLOR), submits}; }

  // Notes the moment each escape arrives, submissions apart, then lets the board answer.
  struct Watcher : platform::DisplayDriver {
    int Escape(const platform::DcInfo& dc, int cbIn, const void* in, int cbOut, void* out) override {
      // Reading the command this way depends on each packet starting with a VO_EscapeHeader,
      // whatever follows it.
      const uint32_t command = static_cast<const VO_EscapeHeader*>(in)->command;
      const bool submit = command == VO_ESC_SUBMIT || command == VO_ESC_SUBMIT_MARKED;
      (submit ? self->atSubmit : self->atEscape).push_back(self->Now());
      // Counted after the moment is stored. A submission therefore sees the number of those before
      // it, and a pixel escape that follows one submission sees 1.
      self->submits += submit ? 1 : 0;
      return Board().Escape(dc, cbIn, in, cbOut, out);
    }
  };

  static BracketTest* self;
  Watcher watcher;
  std::vector<Moment> atSubmit, atEscape;
  uint32_t submits = 0;
  uint32_t fogBefore = 0;
};

BracketTest* BracketTest::self = nullptr;

TEST_F(BracketTest, APixelReadSubmitsThenUpdatesThenHoldsWhenAsked) {
  for (bool holds : {false, true}) {
    SCOPED_TRACE(holds ? "holding" : "not holding");
    atSubmit.clear();
    atEscape.clear();
    submits = 0;
    vo_liveState.rasterFlags = holds ? VO_RF_HOLD_DEVICE : 0;
    // The two rounds use different colours, so there is a change waiting in each. With equal
    // colours the image would already be up to date in the second round, and the check that the
    // update ran would fail.
    VO_DeviceSetFogColor(device, holds ? 0 : 255, 255, 0, 0);
    // Read after the colour was set: the setter changes the device, and the shared image keeps the
    // old value until the update. This makes the value a mark for telling before from after.
    const uint32_t fogOld = Shared(VO_RI_FOG_COLOR);
    // Even with an empty batch the read submits first (here output is pending).
    ASSERT_EQ(vo_liveState.cmdWrite, vo_liveState.cmdBatchStart);
    vo_liveState.dirtyFlags |= VO_DIRTY_PENDING_OUTPUT;
    uint32_t value = 0;
    VO_ReadRect(nullptr, 120, 100, 1, 1, VO_READ_BACK, &value);

    ASSERT_EQ(atSubmit.size(), 1u);
    EXPECT_EQ(atSubmit[0].hold, holds ? 1u : 0u);  // the submission's own bracket
    EXPECT_EQ(atSubmit[0].fogColor, fogOld);  // submitted before the update
    ASSERT_EQ(atEscape.size(), 1u);
    EXPECT_EQ(atEscape[0].submits, 1u);
    // Together with the check at the submission this fixes the order: the old colour there and a
    // new one here mean that the update lies between the two.
    EXPECT_NE(atEscape[0].fogColor, fogOld);  // updated before the escape
    EXPECT_EQ(atEscape[0].hold, holds ? 1u : 0u);
    EXPECT_EQ(Shared(VO_SI_HOLD), 0u);
  }
}

TEST_F(BracketTest, APixelWriteSubmitsOnlyAQueuedBatchAndAlwaysReleasesTheHold) {
  const uint32_t pixel = 0xFF112233;
  const struct {
    bool holds;
    bool queued;
  } cases[] = {{false, false}, {false, true}, {true, false}, {true, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "holds " << c.holds << " queued " << c.queued);
    atSubmit.clear();
    atEscape.clear();
    submits = 0;
    vo_liveState.rasterFlags = c.holds ? VO_RF_HOLD_DEVICE : 0;
    // Emitting a point puts something in the batch, which is the only difference between the
    // queued and the empty cases. With an empty batch the write is expected to send no submission.
    if (c.queued) {
      const VO_Vertex point{};
      VO_EmitHwPoint(&point);
    }
    // The first two components depend on both flags, giving (20, 40), (10, 40), (20, 30) and (10,
    // 30) in turn. Each round thus has a colour the image does not hold yet.
    VO_DeviceSetFogColor(device, c.queued ? 10.0f : 20.0f, c.holds ? 30.0f : 40.0f, 0, 0);
    const uint32_t fogOld = Shared(VO_RI_FOG_COLOR);
    // A hold left set by someone else is released too.
    SetShared(VO_SI_HOLD, 1);
    VO_WriteRect(nullptr, 120, 100, 1, 1, &pixel);

    EXPECT_EQ(atSubmit.size(), c.queued ? 1u : 0u);
    ASSERT_EQ(atEscape.size(), 1u);
    EXPECT_EQ(atEscape[0].submits, c.queued ? 1u : 0u);
    EXPECT_NE(atEscape[0].fogColor, fogOld);
    // The hold is checked only when the write takes it itself. In the other cases the 1 stored
    // above may or may not still stand at this point, and the test leaves that open.
    if (c.holds) {
      EXPECT_EQ(atEscape[0].hold, 1u);
    }
    EXPECT_EQ(Shared(VO_SI_HOLD), 0u);
  }
}

TEST_F(BracketTest, APixelReadReleasesOnlyAHoldItTook) {
  vo_liveState.rasterFlags = 0;
  SetShared(VO_SI_HOLD, 1);
  uint32_t value = 0;
  VO_ReadRect(nullptr, 120, 100, 1, 1, VO_READ_FRONT, &value);
  // The opposite of the write: without VO_RF_HOLD_DEVICE the read never took the hold, so it
  // leaves the one set above in place.
  EXPECT_EQ(Shared(VO_SI_HOLD), 1u);
}

// At namespace scope because the guards are plain functions without a context argument. It keeps
// its value between tests, so a test that uses it has to zero it first.
uint32_t doneCalls = 0;
void CountDone() { ++doneCalls; }
BOOL RefuseWrite(const VO_WritePixelsPacket*) { return FALSE; }
BOOL RefuseUpload(const VO_LoadTexturePacket*) { return FALSE; }

TEST_F(SenderTest, GuardsCanSkipTheWriteAndTheUpload) {
  doneCalls = 0;
  vo_escapeGuards.escapeDone = CountDone;
  const uint32_t pixel = 0;
  VO_WriteRect(nullptr, 120, 100, 1, 1, &pixel);
  // The hook runs once for a write that was sent. The same count at the end of the test shows that
  // neither the refused write nor the refused upload called it.
  EXPECT_EQ(doneCalls, 1u);

  vo_escapeGuards.canWritePixels = RefuseWrite;
  vo_escapeGuards.canUploadImage = RefuseUpload;
  vo_liveState.rasterFlags = VO_RF_HOLD_DEVICE;
  const size_t before = EscapeCount();
  VO_WriteRect(nullptr, 120, 100, 1, 1, &pixel);
  EXPECT_EQ(Shared(VO_SI_HOLD), 0u);  // the hold it took is still given back
  uint32_t texels[4] = {};
  VO_TextureImage image{};
  image.tiledTexels = texels;
  const VO_ResidentLevel level{&image, 1, 0, 1};
  // A refused upload still reports success with 0. The value -1 is kept for images that cannot be
  // uploaded at all.
  EXPECT_EQ(VO_UploadImage(&level), 0);
  EXPECT_EQ(EscapeCount(), before);
  EXPECT_EQ(doneCalls, 1u);
}

// Rectangles whose reply size is empty or does not fit an escape are not read at all.
TEST_F(SenderTest, AReadOfNoOrTooManyPixelsSendsNothing) {
  const struct {
    // Besides the empty and negative sizes, 0x8000 x 0x4000 pixels of 4 bytes make 2^31 bytes, one
    // more than a signed 32-bit size can hold. For 0x10000 x 0x10000 the pixel count alone is
    // 2^32, which wraps to 0 in 32 bits and would look like an empty read.
    int32_t width, height;
  } cases[] = {{0, 5}, {5, 0}, {-1, 5}, {5, -3}, {0x8000, 0x4000}, {0x10000, 0x10000}};
  uint32_t destination = 0xCAFEF00D;
  // Output is pending, so a submission would show as an escape.
  vo_liveState.dirtyFlags |= VO_DIRTY_PENDING_OUTPUT;
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
    VO_ReadRect(nullptr, 0, 0, c.width, c.height, VO_READ_FRONT, &destination);
  }
  EXPECT_EQ(NewEscapes(), 0u);
  EXPECT_EQ(destination, 0xCAFEF00Du);
}

// Words a row and rows, by texel size: 32-bit texels are a word each, 16-bit ones pair up
// across a row, 8-bit ones also pair two rows.
TEST_F(SenderTest, UploadSizesFollowTheTexelSize) {
  const struct {
    const char* format;
    uint32_t code;  // the chip texel format
    int32_t log2Width, log2Height, border;
    // The expected size includes the border on both sides. A 32 x 32 image with border 1 has 34 x
    // 34 texels: 34 x 34 words at 32 bits, 17 x 34 at 16 bits and 17 x 17 at 8 bits. Halves round
    // up, so a single 16-bit texel still takes a whole word.
    uint32_t width, height;
  } cases[] = {
      {"I8 64x32", 0x0000000, 6, 5, 0, 32, 16},
      {"L8 64x32", 0x1000000, 6, 5, 0, 32, 16},
      {"A8 32x32 border 1", 0x2000000, 5, 5, 1, 17, 17},
      {"LA88 64x32", 0x4001000, 6, 5, 0, 32, 32},
      {"RGB565 1x1", 0x6002000, 0, 0, 0, 1, 1},
      {"RGBA4444 32x32 border 1", 0x5003000, 5, 5, 1, 17, 34},
      {"RGBA8888 64x32", 0x8003000, 6, 5, 0, 64, 32},
      {"RGB888 32x32 border 1", 0x9002000, 5, 5, 1, 34, 34},
      {"RGB888 1024x2", 0x9002000, 10, 1, 0, 1024, 2},
  };
  // One buffer serves all the cases: 1024 words a row and 34 rows are the largest width and height
  // in the table, so no case reaches past its end.
  std::vector<uint32_t> texels(1024 * 34);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.format);
    VO_TextureImage image{};
    image.tiledTexels = texels.data();
    image.log2Width = c.log2Width;
    image.log2Height = c.log2Height;
    image.border = c.border;
    // Whole format codes: only their size bits may count.
    image.texelSizeBits = c.code;
    const VO_ResidentLevel level{&image, 1, 0x1000, 3};
    EXPECT_EQ(VO_UploadImage(&level), 0);
    const auto uploads = EscapesOf(VO_ESC_LOAD_TEXTURE);
    ASSERT_FALSE(uploads.empty());
    const auto packet = uploads.back().As<VO_LoadTexturePacket>();
    EXPECT_EQ(packet.width, c.width);
    EXPECT_EQ(packet.height, c.height);
    EXPECT_EQ(packet.border, static_cast<uint32_t>(c.border));
    EXPECT_EQ(packet.offset, 0x1000u);
  }
}

TEST_F(SenderTest, AnImageWithoutTexelsOrWithImpossibleSizesIsNotUploaded) {
  uint32_t texels[4] = {};
  const struct {
    const char* why;
    void* texels;
    // A log2 width of 11 means 2048 texels, one step beyond the 1024 that the size test uploads.
    // The negative value matters because it would otherwise be used as a shift count.
    int32_t log2Width, log2Height, border;
  } cases[] = {
      {"no texels", nullptr, 2, 2, 0},
      {"wider than the board's largest level", texels, 11, 0, 0},
      {"negative log2 height", texels, 0, -1, 0},
      {"border 2", texels, 1, 1, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    VO_TextureImage image{};
    image.tiledTexels = c.texels;
    image.log2Width = c.log2Width;
    image.log2Height = c.log2Height;
    image.border = c.border;
    const VO_ResidentLevel level{&image, 1, 0, 1};
    EXPECT_EQ(VO_UploadImage(&level), -1);
  }
  const VO_ResidentLevel empty{nullptr, 0, 0, 0};
  EXPECT_EQ(VO_UploadImage(&empty), -1);
  EXPECT_EQ(NewEscapes(), 0u);
}

TEST_F(SenderTest, BoardMemoryRefusesUnknownOperationsWithoutSending) {
  VO_BoardMemoryRequest request{3, VO_NO_BOARD_OFFSET, 4096};
  for (uint32_t operation : {2u, 11u, 0xFFFFFFFFu}) {
    // An unknown operation returns 1. A known one returns 0 even when the board gives no memory,
    // so the result tells callers nothing about whether they got any.
    EXPECT_EQ(VO_ManageBoardMemory(nullptr, operation, &request), 1) << operation;
  }
  EXPECT_EQ(NewEscapes(), 0u);
  EXPECT_EQ(request.handle, 3);
  EXPECT_EQ(request.offset, VO_NO_BOARD_OFFSET);
}

// An allocation that gets no memory, however the display driver says so, never shows an
// offset; a release the display driver refuses leaves the request as it was.
TEST_F(SenderTest, RefusedBoardMemoryNeverLooksLikeAnOffset) {
  const struct {
    const char* how;
    std::function<void()> arm;
  } refusals[] = {
      {"memory full", [] { Board().SetBoardMemoryFull(true); }},
      {"escape refused", [] { Board().ForceResult(VO_ESC_BOARD_MEMORY, 0); }},
      {"escape failed", [] { Board().ForceResult(VO_ESC_BOARD_MEMORY, -1); }},
      {"larger than the board", [] {}},
  };
  for (const auto& refusal : refusals) {
    SCOPED_TRACE(refusal.how);
    // The board is put back in order before each refusal is armed, so that every round fails for
    // its own reason and not for that of the round before.
    Board().SetBoardMemoryFull(false);
    Board().ClearForcedResult(VO_ESC_BOARD_MEMORY);
    refusal.arm();
    // This case arms nothing and depends on the size alone, just below the largest signed 32-bit
    // value. It is picked by comparing the label, so changing that text would silently turn it
    // into an ordinary allocation.
    const int32_t size = std::string(refusal.how) == "larger than the board" ? 0x7FFFFF00 : 4096;
    VO_BoardMemoryRequest request{0, VO_NO_BOARD_OFFSET, size};
    EXPECT_EQ(VO_ManageBoardMemory(nullptr, VO_BOARD_ALLOCATE, &request), 0);
    // The offset is what a caller has to test after an allocation, since the return value above is
    // 0 here as well.
    EXPECT_EQ(request.offset, VO_NO_BOARD_OFFSET);
    EXPECT_EQ(request.size, size);
  }

  Board().SetBoardMemoryFull(false);
  Board().ClearForcedResult(VO_ESC_BOARD_MEMORY);
  VO_BoardMemoryRequest block{0, VO_NO_BOARD_OFFSET, 4096};
  VO_ManageBoardMemory(nullptr, VO_BOARD_ALLOCATE, &block);
  // The release checks need a real block. Without one, the unchanged offset they look for would
  // prove nothing.
  ASSERT_NE(block.offset, VO_NO_BOARD_OFFSET);
  for (int32_t result : {0, -1}) {
    Board().ForceResult(VO_ESC_BOARD_MEMORY, result);
    // A fresh copy for each result, so the second round starts from the intact block even if the
    // first one had changed its request.
    VO_BoardMemoryRequest release = block;
    EXPECT_EQ(VO_ManageBoardMemory(nullptr, VO_BOARD_RELEASE, &release), 0);
    EXPECT_EQ(release.handle, block.handle);
    EXPECT_EQ(release.offset, block.offset);
    EXPECT_EQ(release.size, block.size);
  }
}

// A thread without a record borrows a "display" DC for the one call.
TEST_F(SenderTest, BoardMemoryWithoutAThreadRecordUsesATemporaryDc) {
  const int dcs = platform::LiveDcCount();
  VO_BoardMemoryRequest request{0, VO_NO_BOARD_OFFSET, 4096};
  // A new thread starts without a record, which is the condition under test. It is joined before
  // anything else runs, so the captured locals stay alive and the results can be read afterwards
  // without a race.
  std::thread([&] {
    ASSERT_EQ(VO_GetThreadInfo(), nullptr);
    EXPECT_EQ(VO_ManageBoardMemory(nullptr, VO_BOARD_ALLOCATE, &request), 0);
    // The same number of DCs as before the call: the temporary one was released again by the time
    // the sender returned.
    EXPECT_EQ(platform::LiveDcCount(), dcs);

    // Without even a temporary DC nothing is sent, and the request gets no memory.
    platform::FailNthCreateDc(1);
    VO_BoardMemoryRequest unsent{0, VO_NO_BOARD_OFFSET, 4096};
    EXPECT_EQ(VO_ManageBoardMemory(nullptr, VO_BOARD_ALLOCATE, &unsent), 0);
    EXPECT_EQ(unsent.offset, VO_NO_BOARD_OFFSET);
  }).join();
  const auto sent = EscapesOf(VO_ESC_BOARD_MEMORY);
  // One escape from two calls, since the one that could not create its DC sent nothing. The
  // allocated block is never released here, which is why one live block is expected at the end.
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].role, board::DcRole::Temporary);
  EXPECT_NE(sent[0].hdc, HandleWord(info->privateDc));
  EXPECT_NE(request.offset, VO_NO_BOARD_OFFSET);
  EXPECT_EQ(Board().textureMemory().liveBlocks(), 1u);
}

}  // namespace
