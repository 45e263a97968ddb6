// Pixel rectangles, copies, bitmaps and swaps on the drawable's buffers, in screen
// coordinates and clipped to the window.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <numeric>
#include <vector>

#include "support/board_fixture.h"

namespace board_test {
namespace {

using ::testing::HasSubstr;

class PixelTest : public BoardTest {
 protected:
  void SetUp() override {
    BoardTest::SetUp();
    // Write packets name no buffer; the board takes it from this shared word. Tests start on the
    // front buffer and change the word when they need another.
    SetSharedWord(VO_SI_MAIN_DRAW_BUFFER, VO_DRAW_FRONT);
  }
  // y is the lowest row of the rectangle, and the rows in pixels go up from there. Returns the
  // escape's result: 1 when carried out, -1 when refused.
  int Write(int32_t x, int32_t y, int32_t w, int32_t h, const std::vector<uint32_t>& pixels) {
    auto p = Packet<VO_WritePixelsPacket>(VO_ESC_WRITE_PIXELS, VO_ESC_MODE_DRAWABLE);
    p.x = x, p.y = y, p.width = w, p.height = h;
    p.sharedInfo = channel_.sharedInfo;
    // The packet carries just an address, so the vector has to live until Send returns. A
    // temporary in the call does.
    p.pixels = Address(pixels.data());
    return Send(window_.hdc, p);
  }
  // Unlike a write, a read names its buffer in the packet, so it does not depend on the draw
  // buffer word.
  std::vector<uint32_t> Read(int32_t x, int32_t y, int32_t w, int32_t h, uint32_t buffer,
                             int* result = nullptr) {
    auto p = Packet<VO_ReadPixelsPacket>(VO_ESC_READ_PIXELS, VO_ESC_MODE_DRAWABLE);
    p.x = x, p.y = y, p.width = w, p.height = h;
    p.sharedInfo = channel_.sharedInfo;
    p.buffer = buffer;
    // The fill differs from the zeros that clipped pixels give, so a pixel the board left out
    // shows up in the comparison.
    std::vector<uint32_t> out(static_cast<size_t>(w) * h, 0xEEEEEEEE);
    // The reply size is in bytes, four for each pixel.
    const int r = Send(window_.hdc, p, out.data(), static_cast<int>(out.size() * 4));
    if (result) *result = r;
    return out;
  }
  static std::vector<uint32_t> Ramp(size_t n, uint32_t first) {
    std::vector<uint32_t> words(n);
    std::iota(words.begin(), words.end(), first);
    return words;
  }
  // The result of FindDrawable is dereferenced unchecked, so the board must already know the
  // window.
  board::DrawableBuffers& Drawable() { return *board().FindDrawable(window_.hwnd); }
};

TEST_F(PixelTest, WrittenRowsGoUpFromTheLowestRowAndReadBack) {
  const std::vector<uint32_t> pixels = Ramp(6, 0xFF000001);  // 3 x 2
  ASSERT_EQ(Write(150, 100, 3, 2, pixels), 1);
  EXPECT_EQ(Drawable().Get(board::Plane::Front, 150, 100), 0xFF000001u);
  EXPECT_EQ(Drawable().Get(board::Plane::Front, 152, 100), 0xFF000003u);
  EXPECT_EQ(Drawable().Get(board::Plane::Front, 150, 99), 0xFF000004u);  // second row above
  // The back buffer stays empty because the draw buffer word names the front one.
  EXPECT_EQ(Drawable().Get(board::Plane::Back, 150, 100), 0u);
  EXPECT_EQ(Read(150, 100, 3, 2, VO_READ_FRONT), pixels);

  // The write and the read each leave a transfer record, in the order they were sent.
  ASSERT_EQ(records().transfers.size(), 2u);
  const board::TransferRecord& write = records().transfers[0];
  EXPECT_EQ(write.command, VO_ESC_WRITE_PIXELS);
  // 3 x 2 pixels of 4 bytes.
  EXPECT_EQ(write.data.size(), 24u);
  EXPECT_EQ(write.hold, 0u);
}

TEST_F(PixelTest, DrawBufferCodeChoosesThePlanes) {
  SetSharedWord(VO_SI_MAIN_DRAW_BUFFER, VO_DRAW_BOTH);
  ASSERT_EQ(Write(200, 200, 1, 1, {7}), 1);
  EXPECT_EQ(Read(200, 200, 1, 1, VO_READ_BACK), std::vector<uint32_t>{7});
  EXPECT_EQ(Read(200, 200, 1, 1, VO_READ_FRONT), std::vector<uint32_t>{7});
  // On the layer plane the layer's code counts.
  SetSharedWord(VO_SI_LAYER_CURRENT, 1);
  // The main plane's word still says both buffers. That the front keeps its 7 below shows that
  // this word is ignored while the layer is current.
  SetSharedWord(VO_SI_LAYER_DRAW_BUFFER, VO_DRAW_BACK);
  ASSERT_EQ(Write(200, 200, 1, 1, {9}), 1);
  EXPECT_EQ(Read(200, 200, 1, 1, VO_READ_BACK), std::vector<uint32_t>{9});
  EXPECT_EQ(Read(200, 200, 1, 1, VO_READ_FRONT), std::vector<uint32_t>{7});
}

TEST_F(PixelTest, RectanglesAcrossTheWindowEdgeAreClipped) {
  // 4 x 4 at the window's bottom-left corner, half outside on two sides.
  const std::vector<uint32_t> pixels = Ramp(16, 1);
  // Columns 98 and 99 lie left of the window, and the first two rows, at y 291 and 290, lie below
  // it. What remains are the last two columns of the last two rows: pixels 11, 12, 15 and 16.
  ASSERT_EQ(Write(98, 291, 4, 4, pixels), 1);
  const std::vector<uint32_t> back = Read(98, 291, 4, 4, VO_READ_FRONT);
  for (int row = 0; row < 4; ++row)
    for (int col = 0; col < 4; ++col) {
      const bool inside = 98 + col >= 100 && 291 - row <= 289;
      EXPECT_EQ(back[row * 4 + col], inside ? pixels[row * 4 + col] : 0u) << row << "," << col;
    }
  // Far outside: nothing written, zeros read.
  ASSERT_EQ(Write(-5000, -5000, 2, 2, Ramp(4, 1)), 1);
  EXPECT_EQ(Read(-5000, -5000, 2, 2, VO_READ_FRONT), std::vector<uint32_t>(4, 0));
}

TEST_F(PixelTest, DepthReadsGiveTheLow24Bits) {
  SetSharedWord(VO_SI_CLEAR_STATUS, VO_CLEAR_COVERS_WINDOW);
  SetSharedWord(VO_SI_CLEAR_FLAGS, VO_CLEAR_DEPTH | VO_CLEAR_STENCIL);
  SetSharedWord(VO_SI_CLEAR_DEPTH, 0x123456);
  // Stencil is kept above depth in the same word, here 0x0F123456. A value other than zero makes
  // sure that the read really masks it off.
  SetSharedWord(VO_SI_CLEAR_STENCIL, 0xF);
  // An empty batch is enough to apply a pending clear, so no chain has to be built.
  ASSERT_EQ(Submit(channel_.bufferA + 64, 0), 1);
  EXPECT_EQ(Read(300, 200, 2, 1, VO_READ_DEPTH), std::vector<uint32_t>(2, 0x123456));
}

// The reply size is given apart from width and height, so that the two can disagree.
struct BadRead {
  const char* name;
  int32_t width, height;
  int replyBytes;
  uint32_t buffer;
  const char* reason;
};

class BadReadTest : public PixelTest, public ::testing::WithParamInterface<BadRead> {};

TEST_P(BadReadTest, IsRefusedWithoutTouchingTheReply) {
  const BadRead& c = GetParam();
  // Built by hand because Read() allocates its reply from width times height, which these sizes
  // would break.
  auto p = Packet<VO_ReadPixelsPacket>(VO_ESC_READ_PIXELS, VO_ESC_MODE_DRAWABLE);
  p.x = 150, p.y = 150, p.width = c.width, p.height = c.height;
  p.sharedInfo = channel_.sharedInfo;
  p.buffer = c.buffer;
  // 16 words are the 64 bytes that the largest replyBytes in the table promises.
  std::vector<uint32_t> out(16, 0xEEEEEEEE);
  EXPECT_EQ(Send(window_.hdc, p, out.data(), c.replyBytes), -1);
  EXPECT_THAT(records().escapes.back().refusal, HasSubstr(c.reason));
  EXPECT_EQ(out, std::vector<uint32_t>(16, 0xEEEEEEEE));
}

// 4 x 4 pixels need 64 bytes, so 60 is one pixel short. 0x40000000 x 4 is 2^32, which becomes 0 in
// 32 bits and would then seem to fit any reply. The 2 x 2 read needs 16 of its 64 bytes, leaving
// the buffer code as the one thing wrong.
INSTANTIATE_TEST_SUITE_P(
    Table, BadReadTest,
    ::testing::Values(BadRead{"ReplyTooSmall", 4, 4, 60, VO_READ_FRONT, "reply buffer of 60"},
                      BadRead{"NegativeWidth", -1, 4, 64, VO_READ_FRONT, "negative size"},
                      BadRead{"Huge", 0x10000, 0x10000, 64, VO_READ_FRONT, "larger than"},
                      BadRead{"ProductWraps", 0x40000000, 4, 64, VO_READ_FRONT, "larger than"},
                      BadRead{"UnknownBuffer", 2, 2, 64, 4, "read buffer code 4"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PixelTest, WriteWithoutPixelsOrWithAStrangeSharedBlockIsRefused) {
  auto p = Packet<VO_WritePixelsPacket>(VO_ESC_WRITE_PIXELS, VO_ESC_MODE_DRAWABLE);
  p.width = 2, p.height = 2;
  p.sharedInfo = channel_.sharedInfo;
  // The shared block is valid here, so the refusal comes from the pixel address that was never
  // set.
  EXPECT_EQ(Send(window_.hdc, p), -1);
  EXPECT_THAT(records().escapes.back().refusal, HasSubstr("without pixels"));
  p.sharedInfo = 0x1000;
  // The pixels are still missing, yet the shared block is named as the reason: it is checked
  // first.
  EXPECT_EQ(Send(window_.hdc, p), -1);
  EXPECT_THAT(records().escapes.back().refusal, HasSubstr("belongs to no channel"));
}

TEST_F(PixelTest, CopyMovesPixelsWithinAndBetweenBuffers) {
  ASSERT_EQ(Write(150, 150, 4, 1, {1, 2, 3, 4}), 1);
  auto p = Packet<VO_CopyPixelsPacket>(VO_ESC_COPY_PIXELS, VO_ESC_MODE_DRAWABLE);
  p.sharedInfo = channel_.sharedInfo;
  // Overlapping copy one pixel to the right, within the front buffer.
  p.srcX = 150, p.srcY = 150, p.dstX = 151, p.dstY = 150, p.width = 4, p.height = 1;
  p.readBuffer = VO_DRAW_FRONT, p.drawBuffer = VO_DRAW_FRONT;
  ASSERT_EQ(Send(window_.hdc, p), 1);
  // Pixels 1 to 4 move from x 150-153 to 151-154. Copying in place from left to right would spread
  // the 1 over the whole row.
  EXPECT_EQ(Read(150, 150, 5, 1, VO_READ_FRONT), (std::vector<uint32_t>{1, 1, 2, 3, 4}));
  // Front to back, from a source that hangs over the window's right edge.
  p.srcX = 418, p.srcY = 150, p.dstX = 150, p.dstY = 150, p.width = 3;
  p.drawBuffer = VO_DRAW_BACK;
  // These are the last two columns of the window. The third source column, 420, is outside and
  // gives the 0 in the result.
  ASSERT_EQ(Write(418, 150, 2, 1, {8, 9}), 1);
  ASSERT_EQ(Send(window_.hdc, p), 1);
  EXPECT_EQ(records().transfers.back().command, VO_ESC_COPY_PIXELS);
  EXPECT_EQ(Read(150, 150, 3, 1, VO_READ_BACK), (std::vector<uint32_t>{8, 9, 0}));

  // Both buffer codes are checked before copying; the read code is still a valid one here, so the
  // draw code causes the refusal.
  p.drawBuffer = 6;
  EXPECT_EQ(Send(window_.hdc, p), -1);
  EXPECT_THAT(records().escapes.back().refusal, HasSubstr("copy buffers"));
}

// The packet names top rows: a copy of several rows keeps their order.
TEST_F(PixelTest, ACopyOfSeveralRowsTakesTheTopRowsFromThePacket) {
  ASSERT_EQ(Write(150, 152, 2, 3, {1, 2, 3, 4, 5, 6}), 1);  // rows 152, 151, 150
  auto p = Packet<VO_CopyPixelsPacket>(VO_ESC_COPY_PIXELS, VO_ESC_MODE_DRAWABLE);
  p.sharedInfo = channel_.sharedInfo;
  // Top rows here, lowest rows in Write and Read: the source covers y 150 to 152 and the target
  // 149 to 151, which is why the read below starts at 151.
  p.srcX = 150, p.srcY = 150, p.dstX = 160, p.dstY = 149, p.width = 2, p.height = 3;
  p.readBuffer = VO_DRAW_FRONT, p.drawBuffer = VO_DRAW_FRONT;
  ASSERT_EQ(Send(window_.hdc, p), 1);
  EXPECT_EQ(Read(160, 151, 2, 3, VO_READ_FRONT), (std::vector<uint32_t>{1, 2, 3, 4, 5, 6}));
  // Overlapping, one row up: read before written.
  p.srcX = 160, p.srcY = 149, p.dstX = 160, p.dstY = 148;
  // Source rows 149 to 151 go to 148 to 150, so two of the rows are both read and overwritten.
  ASSERT_EQ(Send(window_.hdc, p), 1);
  EXPECT_EQ(Read(160, 150, 2, 3, VO_READ_FRONT), (std::vector<uint32_t>{1, 2, 3, 4, 5, 6}));
}

TEST_F(PixelTest, SwapExchangesFrontAndBackOfTheMainPlaneOnly) {
  ASSERT_EQ(Write(120, 120, 1, 1, {5}), 1);
  auto swap = Packet<VO_SwapLayerBuffersPacket>(VO_ESC_SWAP_LAYER_BUFFERS, VO_ESC_MODE_DRAWABLE);
  // A swap of planes other than the main one succeeds and leaves these buffers as they are.
  swap.planes = WGL_SWAP_OVERLAY1;
  ASSERT_EQ(Send(window_.hdc, swap), 1);
  EXPECT_EQ(Read(120, 120, 1, 1, VO_READ_FRONT), std::vector<uint32_t>{5});
  swap.planes = WGL_SWAP_MAIN_PLANE;
  ASSERT_EQ(Send(window_.hdc, swap), 1);
  // The buffers are exchanged, not copied: the empty back buffer comes to the front while the 5
  // goes to the back.
  EXPECT_EQ(Read(120, 120, 1, 1, VO_READ_FRONT), std::vector<uint32_t>{0});
  EXPECT_EQ(Read(120, 120, 1, 1, VO_READ_BACK), std::vector<uint32_t>{5});
}

TEST_F(PixelTest, BitmapIsRecordedWithItsBitsAndTheHoldWord) {
  SetSharedWord(VO_SI_HOLD, 1);
  const std::vector<uint8_t> bits = {0x80, 0x40, 0x20, 0x10, 0x08, 0x04};
  auto p = Packet<VO_BitmapPacket>(VO_ESC_BITMAP, VO_ESC_MODE_DRAWABLE);
  // 2 bytes per row x (1 skipped + 2 drawn rows) = 6, the whole of bits. The 8 pixels of a row
  // need one byte, so the row stride and not the width sets the size.
  p.x = 10, p.y = 20, p.width = 8, p.height = 2, p.skipRows = 1, p.rowBytes = 2;
  p.color = 0xFF00FF00;
  p.sharedInfo = channel_.sharedInfo;
  p.bits = Address(bits.data());
  ASSERT_EQ(Send(window_.hdc, p), 1);
  const board::TransferRecord& t = records().transfers.back();
  EXPECT_EQ(t.command, VO_ESC_BITMAP);
  EXPECT_EQ(t.hold, 1u);
  EXPECT_EQ(t.data, bits);  // bytes per row x (skipped + drawn rows)
  // The colour is not part of the transfer's data; it is found in the packet kept with the escape
  // record.
  EXPECT_EQ(records().escapes.back().As<VO_BitmapPacket>().color, 0xFF00FF00u);

  // 0x100000 x (1 + 0x1000) is 2^32 + 0x100000. In 32 bits that would shrink to 1 MiB, so the size
  // has to be worked out in a wider type or checked beforehand.
  p.rowBytes = 0x100000, p.height = 0x1000;
  EXPECT_EQ(Send(window_.hdc, p), -1);
  EXPECT_THAT(records().escapes.back().refusal, HasSubstr("larger than"));
}

TEST_F(PixelTest, NewWindowSizeStartsFromEmptyBuffers) {
  ASSERT_EQ(Write(120, 120, 1, 1, {5}), 1);
  // Both sides shift by 10, so the size stays 320 x 240 and the contents move along: the pixel
  // written at x 120 is read at 130.
  ASSERT_TRUE(platform::SetWindowRect(window_.hwnd, {110, 50, 430, 290}));  // moved only
  EXPECT_EQ(Read(130, 120, 1, 1, VO_READ_FRONT), std::vector<uint32_t>{5});
  ASSERT_TRUE(platform::SetWindowRect(window_.hwnd, {110, 50, 200, 100}));  // resized
  EXPECT_EQ(Read(130, 70, 1, 1, VO_READ_FRONT), std::vector<uint32_t>{0});
  EXPECT_EQ(Drawable().rect().right, 200);
}

}  // namespace
}  // namespace board_test
