// A fresh simulated board with one window (pixel format 1) and one thread channel opened on a
// display DC through ExtEscape, as a client thread would have them.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "board/simulated_board.h"
#include "gdi.h"
#include "oglnt/escape_protocol.h"

namespace board_test {

inline constexpr platform::Rect kWindow{100, 50, 420, 290};  // 320 x 240

template <class T>
T Packet(uint32_t command, uint32_t mode) {
  T packet{};
  packet.header.command = command;
  packet.header.mode = mode;
  return packet;
}

// An escape with a typed packet and reply.
template <class P>
int Send(HDC hdc, const P& packet, void* reply = nullptr, int cbOut = 0) {
  return ExtEscape(hdc, VO_ESCAPE, sizeof(P), reinterpret_cast<const char*>(&packet), cbOut,
                   static_cast<char*>(reply));
}

uint32_t Address(const void* p);

class BoardTest : public ::testing::Test {
 public:
  void SetUp() override;
  void TearDown() override;

  board::SimulatedBoard& board() { return board::SimulatedBoard::Instance(); }
  const board::Records& records() { return board().records(); }

  // Submits [chainStart, chainStart + length) on the window DC.
  int Submit(uint32_t chainStart, uint32_t length, uint32_t command = VO_ESC_SUBMIT);
  uint32_t SharedWord(uint32_t offset) const;
  void SetSharedWord(uint32_t offset, uint32_t value);

  platform::WindowDc window_{};
  HDC display_ = nullptr;
  VO_ChannelInfo channel_{};
};

}  // namespace board_test
