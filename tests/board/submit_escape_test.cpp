// Submissions through ExtEscape: the chain is read during the escape into register writes and
// draw events, and the register image is acted on as the client expects.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

#include "board/chain_builder.h"
#include "support/board_fixture.h"

namespace board_test {
namespace {

using board::ChainBuilder;
using board::SlotLayout;
using ::testing::HasSubstr;

// Registers hold the raw bits of a float, so the tests compare bit patterns and need no tolerance.
uint32_t Float(float f) { return std::bit_cast<uint32_t>(f); }

// A plain vertex packet: A R G B x y z kick.
std::vector<uint32_t> PlainVertex(float x, float y, float z, uint32_t kick) {
  // Red grows with x, for example 240 at x = 300, so vertices differ in colour as well as in
  // position.
  return {Float(256), Float(256 * x / 320), Float(0), Float(128), Float(x), Float(y), Float(z),
          kick};
}

class SubmitTest : public BoardTest {
 protected:
  // Starts a new batch at the given buffer address. Sources carry no bias, since none is passed.
  ChainBuilder Builder(uint32_t buffer, SlotLayout layout = SlotLayout::Plain) {
    return ChainBuilder(buffer, channel_.aperture, layout);
  }
  // A triangle in buffer A: three plain vertex packets, the last kicking triangle 0-1-2.
  board::Batch Triangle(uint32_t buffer) {
    ChainBuilder builder = Builder(buffer);
    builder.Vertex(VO_REG_VERTEX_SET0, PlainVertex(120, 60, 0.25f, 0));
    builder.Vertex(VO_REG_VERTEX_SET1, PlainVertex(300, 60, 0.5f, 0));
    // The kick has to come last. It draws from the register sets as they stand at that moment, so
    // all three vertices must be loaded by then; the zero kicks before it draw nothing.
    builder.Vertex(VO_REG_VERTEX_SET2, PlainVertex(200, 200, 0.75f, VO_KICK_TRIANGLE));
    return builder.Close();
  }
  // A pending clear of the given kind, as the client's register update leaves it.
  void PendClear(uint32_t status, uint32_t flags, platform::Rect rect) {
    // Sets all words of a clear at once, and flags decides which of them count. A test that wants
    // another mask or draw buffer must set it after this call, which would overwrite it.
    SetSharedWord(VO_SI_CLEAR_STATUS, status);
    SetSharedWord(VO_SI_CLEAR_FLAGS, flags);
    SetSharedWord(VO_SI_CLEAR_COLOR, 0xFF102030);
    SetSharedWord(VO_SI_CLEAR_WRITE_MASK, 0xFFFFFFFF);
    SetSharedWord(VO_SI_CLEAR_DEPTH, 0xFFFFFF);
    SetSharedWord(VO_SI_CLEAR_STENCIL, 5);
    SetSharedWord(VO_SI_CLEAR_LEFT, static_cast<uint32_t>(rect.left));
    SetSharedWord(VO_SI_CLEAR_TOP, static_cast<uint32_t>(rect.top));
    SetSharedWord(VO_SI_CLEAR_RIGHT, static_cast<uint32_t>(rect.right));
    SetSharedWord(VO_SI_CLEAR_BOTTOM, static_cast<uint32_t>(rect.bottom));
    // Colour goes to the back buffer unless a test changes this, so the front one can be checked
    // for staying untouched.
    SetSharedWord(VO_SI_MAIN_DRAW_BUFFER, VO_DRAW_BACK);
  }
  board::DrawableBuffers& Drawable() { return *board().FindDrawable(window_.hwnd); }
};

TEST_F(SubmitTest, TriangleBecomesWritesAndOneDrawEvent) {
  SetSharedWord(VO_SI_HOLD, 1);
  const board::Batch batch = Triangle(channel_.bufferA);
  EXPECT_EQ(Submit(batch.chainStart, batch.length), 1);

  ASSERT_EQ(records().submits.size(), 1u);
  const board::SubmitRecord& s = records().submits[0];
  EXPECT_TRUE(s.ok) << s.error;
  // The sequence number ties a submit record to the record of the escape that brought it.
  EXPECT_EQ(s.escape, records().escapes.back().sequence);
  EXPECT_EQ(s.command, VO_ESC_SUBMIT);
  EXPECT_EQ(s.chainStart, batch.chainStart);
  EXPECT_EQ(s.chainSecond, batch.chainStart + 4);
  EXPECT_EQ(s.length, batch.length);
  EXPECT_EQ(s.buffer, board::BufferId::A);
  EXPECT_EQ(s.channel, channel_.channel);
  EXPECT_EQ(s.hold, 1u);
  EXPECT_EQ(s.ImageWord(VO_SI_HOLD), 1u);
  EXPECT_EQ(s.packets.size(), 3u);
  // Three packets of 8 words, with one register write for each word.
  EXPECT_EQ(s.writeCount, 24u);
  // Asserted because the draw is looked up by index next.
  ASSERT_EQ(s.drawCount, 1u);

  // Draws of all submissions share one list. A submit record holds the index of its first draw and
  // the number of its draws; writes are kept the same way.
  const board::DrawEvent& draw = records().draws[s.firstDraw];
  EXPECT_EQ(draw.primitive, board::Primitive::Triangle);
  EXPECT_EQ(draw.submit, 0u);
  EXPECT_FALSE(draw.perspective);
  // Vertices stand in the order of the register sets, 0, 1, 2, as raw register bits.
  EXPECT_EQ(draw.vertices[0].x, Float(120));
  EXPECT_EQ(draw.vertices[1].x, Float(300));
  EXPECT_EQ(draw.vertices[2].y, Float(200));
  EXPECT_EQ(draw.vertices[2].z, Float(0.75f));
  EXPECT_EQ(draw.vertices[0].a, Float(256));
  EXPECT_EQ(draw.vertices[1].b, Float(128));

  const board::RegisterWriteRecord& first = records().writes[s.firstWrite];
  EXPECT_EQ(first.reg, VO_REG_VERTEX_SET0 + VO_VTX_A);
  EXPECT_EQ(first.submit, 0u);
}

TEST_F(SubmitTest, RegisterSetsKeepTheirContentsAcrossBatchesAndBuffers) {
  const board::Batch first = Triangle(channel_.bufferA);
  ASSERT_EQ(Submit(first.chainStart, first.length), 1);
  // The next batch, in buffer B, only kicks a line from sets 1 and 2 that were loaded before.
  ChainBuilder builder = Builder(channel_.bufferB);
  builder.Control(6);
  const board::Batch second = builder.Close();
  // The marked form of the submit escape goes through the same decoding; the record keeps which
  // command was used.
  ASSERT_EQ(Submit(second.chainStart, second.length, VO_ESC_SUBMIT_MARKED), 1);

  const board::SubmitRecord& s = records().submits.back();
  EXPECT_EQ(s.buffer, board::BufferId::B);
  EXPECT_EQ(s.command, VO_ESC_SUBMIT_MARKED);
  ASSERT_EQ(s.drawCount, 1u);
  const board::DrawEvent& line = records().draws[s.firstDraw];
  EXPECT_EQ(line.primitive, board::Primitive::Line);
  // A draw can be started by a set's own kick register or by the primitive control register, and
  // the event tells which.
  EXPECT_EQ(line.kickRegister, VO_REG_PRIMITIVE_CONTROL);
  // 300 and 200 are the x values of sets 1 and 2 from the first batch, so the registers outlive
  // both the batch and the change of buffer.
  EXPECT_EQ(line.vertices[0].x, Float(300));
  EXPECT_EQ(line.vertices[1].x, Float(200));
}

TEST_F(SubmitTest, TexturedAndFoggedBatchesReachTheRegisterSets) {
  ChainBuilder textured = Builder(channel_.bufferA, SlotLayout::Textured);
  std::vector<uint32_t> words(15);
  // Word i of a textured packet goes to offset 0x04 + 4 * i of the set, so each value names its
  // register: fog is word 6 and z is word 13.
  for (uint32_t i = 0; i < 15; ++i) words[i] = 0x100 + i;
  words[14] = 9;  // point from set 2
  textured.Vertex(VO_REG_VERTEX_SET2, words);
  const board::Batch t = textured.Close();
  ASSERT_EQ(Submit(t.chainStart, t.length), 1);
  ChainBuilder fogged = Builder(channel_.bufferB, SlotLayout::Fogged);
  // A fogged packet starts at offset 0x1C, the fog register, which is word 6 of the textured
  // layout. The registers below it, s among them, are not written.
  std::vector<uint32_t> fog(9, 0x200);
  fog[8] = 9;
  fogged.Vertex(VO_REG_VERTEX_SET2, fog);
  const board::Batch f = fogged.Close();
  ASSERT_EQ(Submit(f.chainStart, f.length), 1);

  ASSERT_EQ(records().draws.size(), 2u);
  const board::VertexSnapshot& v = records().draws[0].vertices[0];
  EXPECT_EQ(v.s, 0x100u);
  EXPECT_EQ(v.t, 0x101u);
  EXPECT_EQ(v.lod, 0x102u);
  EXPECT_EQ(v.fog, 0x106u);
  EXPECT_EQ(v.z, 0x10Du);
  const board::VertexSnapshot& w = records().draws[1].vertices[0];
  EXPECT_EQ(w.fog, 0x200u);
  EXPECT_EQ(w.s, 0x100u) << "s is kept from the textured batch";
}

TEST_F(SubmitTest, MalformedChainIsRefusedAndChangesNoRegister) {
  // Loads known values first, so that a register changed by the refused batch can be noticed.
  const board::Batch good = Triangle(channel_.bufferA);
  ASSERT_EQ(Submit(good.chainStart, good.length), 1);
  ChainBuilder builder = Builder(channel_.bufferB);
  // If this packet were carried out it would draw a point and set x to 1.
  builder.Vertex(VO_REG_VERTEX_SET0, PlainVertex(1, 2, 3, VO_KICK_POINT));
  builder.Close();
  // Chain start at the second word of the header: the type is garbage.
  const board::Batch bad{builder.batchStart() - 24, 40};
  SetSharedWord(VO_SI_ACCUM_D0, 0x84);
  // The plain chain starts 28 bytes below the batch start, so 24 below is the second header word.
  // The control word is then read from the first data word, Float(256) or 0x43800000, whose type
  // is 4.
  EXPECT_EQ(Submit(bad.chainStart, bad.length), -1);

  const board::SubmitRecord& s = records().submits.back();
  EXPECT_FALSE(s.ok);
  EXPECT_THAT(s.error, HasSubstr("bad packet type"));
  EXPECT_EQ(records().escapes.back().refusal, s.error);
  EXPECT_EQ(s.writeCount, 0u);
  EXPECT_EQ(s.drawCount, 0u);
  EXPECT_EQ(board().registers().Read(VO_REG_VERTEX_SET0 + VO_VTX_X), Float(120));
  // A refusal covers just the chain. The accumulated words are cleared all the same, as after a
  // good batch.
  EXPECT_EQ(SharedWord(VO_SI_ACCUM_D0), 0u) << "the register image is still acted on";
}

TEST_F(SubmitTest, ChainOutsideTheChannelBuffersIsRefused) {
  std::vector<uint32_t> elsewhere(64);
  // The address is readable memory, but it belongs to neither buffer of the channel, and that
  // alone gets it refused.
  EXPECT_EQ(Submit(Address(elsewhere.data()), 64), -1);
  EXPECT_THAT(records().submits.back().error, HasSubstr("neither DMA buffer"));
}

TEST_F(SubmitTest, SubmissionNeedsAnOpenChannelsSharedBlock) {
  auto packet = Packet<VO_SubmitPacket>(VO_ESC_SUBMIT, VO_ESC_MODE_DRAWABLE);
  // One page further on is not the start of a shared block that a channel owns.
  packet.sharedInfo = channel_.sharedInfo + 4096;
  EXPECT_EQ(Send(window_.hdc, packet), -1);
  EXPECT_THAT(records().escapes.back().refusal, HasSubstr("belongs to no channel"));

  auto close = Packet<VO_CloseChannelPacket>(VO_ESC_CLOSE_CHANNEL, VO_ESC_MODE_NONE);
  close.channel = channel_.channel;
  ASSERT_EQ(Send(display_, close), 1);
  // The empty batch would be accepted on an open channel, so the refusal can only come from the
  // closing. The old shared block is still recognised, hence a different reason from the one
  // above.
  EXPECT_EQ(Submit(channel_.bufferA + 32, 0), -1);
  EXPECT_THAT(records().escapes.back().refusal, HasSubstr("closed channel"));
}

TEST_F(SubmitTest, AfterABatchTheAccumulatingWordsAndClearStatusAreCleared) {
  SetSharedWord(VO_SI_CHANGE, 0x20000000);
  SetSharedWord(VO_SI_ACCUM_D0, 0x10184);
  SetSharedWord(VO_SI_ACCUM_D1, 0x4100);
  SetSharedWord(VO_SI_ACCUM_D2, 0x80);
  SetSharedWord(VO_SI_MAIN_DRAW_BUFFER, VO_DRAW_BACK);
  const board::Batch batch = Triangle(channel_.bufferA);
  ASSERT_EQ(Submit(batch.chainStart, batch.length), 1);
  // The words from the change word up to and including the clear status lie next to each other and
  // are zeroed as one run, the accumulating words among them.
  for (uint32_t offset = VO_SI_CHANGE; offset <= VO_SI_CLEAR_STATUS; offset += 4)
    EXPECT_EQ(SharedWord(offset), 0u) << std::hex << offset;
  // The draw buffer word lies outside that run. It is state that the client sets once and expects
  // to keep.
  EXPECT_EQ(SharedWord(VO_SI_MAIN_DRAW_BUFFER), VO_DRAW_BACK) << "register words stay";
  // The record holds the image as it arrived.
  EXPECT_EQ(records().submits[0].ImageWord(VO_SI_ACCUM_D0), 0x10184u);
  EXPECT_EQ(records().submits[0].ImageWord(VO_SI_MAIN_DRAW_BUFFER), VO_DRAW_BACK);
}

TEST_F(SubmitTest, EmptyBatchAppliesAPendingClearToTheWholeWindow) {
  PendClear(VO_CLEAR_COVERS_WINDOW, VO_CLEAR_COLOR | VO_CLEAR_DEPTH | VO_CLEAR_STENCIL,
            {0, 0, 1, 1});  // the rectangle does not matter when it covers the window
  ChainBuilder builder = Builder(channel_.bufferA);
  const board::Batch empty = builder.Close();
  ASSERT_EQ(Submit(empty.chainStart, empty.length), 1);

  ASSERT_EQ(records().clears.size(), 1u);
  EXPECT_TRUE(records().submits[0].clearApplied);
  EXPECT_EQ(records().submits[0].packets.size(), 0u);
  const board::DrawableBuffers& d = Drawable();
  // The first and the last pixel of the window, and one in between. Right and bottom are
  // exclusive, so 419 and 289 are the last column and row.
  for (auto [x, y] : {std::pair{100, 50}, {419, 289}, {250, 170}}) {
    EXPECT_EQ(d.Get(board::Plane::Back, x, y), 0xFF102030u);
    EXPECT_EQ(d.Get(board::Plane::Front, x, y), 0u);
    // Stencil 5 sits in the top byte and depth 0xFFFFFF in the low 24 bits.
    EXPECT_EQ(d.Get(board::Plane::Ancillary, x, y), 0x05FFFFFFu);
  }
  EXPECT_EQ(SharedWord(VO_SI_CLEAR_STATUS), 0u);
}

TEST_F(SubmitTest, PartialClearStaysInsideItsRectangleAndTheWindow) {
  // The rectangle reaches past the window's left edge; masked to the green channel.
  PendClear(VO_CLEAR_PENDING, VO_CLEAR_COLOR, {90, 60, 110, 70});
  // The colour 0xFF102030 under this mask leaves 0x00002000; the other bits keep the zeros that
  // were in the buffer.
  SetSharedWord(VO_SI_CLEAR_WRITE_MASK, 0x0000FF00);
  SetSharedWord(VO_SI_MAIN_DRAW_BUFFER, VO_DRAW_BOTH);
  const board::Batch batch = Triangle(channel_.bufferA);
  ASSERT_EQ(Submit(batch.chainStart, batch.length), 1);

  const board::DrawableBuffers& d = Drawable();
  for (board::Plane plane : {board::Plane::Front, board::Plane::Back}) {
    EXPECT_EQ(d.Get(plane, 100, 60), 0x00002000u);
    EXPECT_EQ(d.Get(plane, 109, 69), 0x00002000u);
    // The right and bottom edges are exclusive: 109 and 69 are cleared, 110 and 70 are not.
    EXPECT_EQ(d.Get(plane, 110, 69), 0u);
    EXPECT_EQ(d.Get(plane, 100, 70), 0u);
    EXPECT_EQ(d.Get(plane, 100, 59), 0u);
  }
  EXPECT_EQ(d.Get(board::Plane::Ancillary, 100, 60), 0u) << "only colour was asked for";
  ASSERT_EQ(records().clears.size(), 1u);
  // The record keeps the rectangle as the client asked for it, while the clear itself is clipped
  // to the window, which starts at 100.
  EXPECT_EQ(records().clears[0].area.left, 90);
  EXPECT_EQ(records().clears[0].drawBuffer, VO_DRAW_BOTH);
}

TEST_F(SubmitTest, NoPendingClearTouchesNoBuffer) {
  // The status word is left at zero on purpose: flags and a colour alone must not start a clear.
  SetSharedWord(VO_SI_CLEAR_FLAGS, VO_CLEAR_COLOR);
  SetSharedWord(VO_SI_CLEAR_COLOR, 0xFFFFFFFF);
  const board::Batch batch = Triangle(channel_.bufferA);
  ASSERT_EQ(Submit(batch.chainStart, batch.length), 1);
  EXPECT_TRUE(records().clears.empty());
  EXPECT_EQ(Drawable().Get(board::Plane::Front, 200, 100), 0u);
}

TEST_F(SubmitTest, WindowMoveIsReportedOnceAtTheNextSubmit) {
  const platform::Rect moved{200, 100, 520, 340};
  // The move is held back until the next submit, which writes the status bit and the new rectangle
  // into the shared block.
  board().ReportWindowMove(moved);
  const board::Batch batch = Triangle(channel_.bufferA);
  ASSERT_EQ(Submit(batch.chainStart, batch.length), 1);
  EXPECT_TRUE(records().submits[0].moveReported);
  EXPECT_EQ(SharedWord(VO_SI_STATUS) & VO_SI_STATUS_WINDOW_MOVED, 1u);
  EXPECT_EQ(SharedWord(VO_SI_WINDOW_LEFT), 200u);
  EXPECT_EQ(SharedWord(VO_SI_WINDOW_BOTTOM), 340u);
  EXPECT_EQ(Drawable().rect().left, 200);

  // The client clears the bit; the next submit does not set it again.
  SetSharedWord(VO_SI_STATUS, 0);
  // The same batch can be sent again, because reading a chain does not change it.
  ASSERT_EQ(Submit(batch.chainStart, batch.length), 1);
  EXPECT_FALSE(records().submits[1].moveReported);
  EXPECT_EQ(SharedWord(VO_SI_STATUS), 0u);
  // Make-current answers with the moved rectangle.
  VO_MakeCurrentReply reply{};
  ASSERT_EQ(Send(window_.hdc, Packet<VO_MakeCurrentPacket>(VO_ESC_MAKE_CURRENT, 1), &reply,
                 sizeof reply),
            1);
  // The board remembers the moved rectangle itself; clearing the status bit does not bring the old
  // one back.
  EXPECT_EQ(reply.window.left, 200);
}

TEST_F(SubmitTest, UndecodedSubmissionsAreCountedNotRecorded) {
  board().SetDecodeSubmissions(false);
  PendClear(VO_CLEAR_COVERS_WINDOW, VO_CLEAR_DEPTH, {});
  const board::Batch batch = Triangle(channel_.bufferA);
  // Taken before the loop, since the fixture's own escapes may already be in the list.
  const size_t escapes = records().escapes.size();
  for (int i = 0; i < 3; ++i) ASSERT_EQ(Submit(batch.chainStart, batch.length), 1);
  EXPECT_EQ(records().acceptedUndecoded, 3u);
  EXPECT_EQ(records().escapes.size(), escapes);
  EXPECT_TRUE(records().submits.empty());
  EXPECT_TRUE(records().draws.empty());
  // The first of the three submissions applies the clear and zeroes the status, so the later two
  // find nothing pending.
  EXPECT_EQ(SharedWord(VO_SI_CLEAR_STATUS), 0u) << "the image is still acted on";
  // With the depth flag alone the stencil byte stays 0, unlike 0x05FFFFFF when both are cleared.
  EXPECT_EQ(Drawable().Get(board::Plane::Ancillary, 150, 150), 0xFFFFFFu);
}

}  // namespace
}  // namespace board_test
