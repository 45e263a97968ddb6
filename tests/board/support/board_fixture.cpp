/*
 * Gives a test a freshly reset and started board, a window DC for submits and a display DC on
 * which a channel is opened. The open reply supplies the shared area that later submits, word
 * reads and word writes all refer to.
 */
#include "support/board_fixture.h"

namespace board_test {

uint32_t Address(const void* p) { return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(p)); }

void BoardTest::SetUp() {
  board().Reset();
  board::StartBoard();
  window_ = platform::CreateWindowDC(1, kWindow);
  ASSERT_NE(window_.hdc, nullptr);
  display_ = CreateDCA("display", nullptr, nullptr, nullptr);
  ASSERT_NE(display_, nullptr);
  // A failed open ends the test here, before a helper can pass on a sharedInfo that is still zero.
  ASSERT_EQ(Send(display_, Packet<VO_OpenChannelPacket>(VO_ESC_OPEN_CHANNEL, VO_ESC_MODE_NONE),
                 &channel_, sizeof channel_),
            1);
}

void BoardTest::TearDown() {
  DeleteDC(display_);
  platform::DestroyWindowDC(window_.hwnd);
  board().Reset();
}

int BoardTest::Submit(uint32_t chainStart, uint32_t length, uint32_t command) {
  auto packet = Packet<VO_SubmitPacket>(command, VO_ESC_MODE_DRAWABLE);
  packet.chainStart = chainStart;
  packet.chainSecond = chainStart + 4;
  packet.length = length;
  packet.sharedInfo = channel_.sharedInfo;
  return Send(window_.hdc, packet);
}

uint32_t BoardTest::SharedWord(uint32_t offset) const {
  return board::SharedWord(channel_.sharedInfo, offset);
}

void BoardTest::SetSharedWord(uint32_t offset, uint32_t value) {
  board::SetSharedWord(channel_.sharedInfo, offset, value);
}

}  // namespace board_test
