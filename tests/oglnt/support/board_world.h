// What the driver-core tests watch: the simulated board's escape records, the live DCs and the
// live heap blocks, reset at the start of every case.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "board/simulated_board.h"
#include "gdi.h"
#include "kernel32.h"

namespace core_test {

inline board::SimulatedBoard& Board() { return board::SimulatedBoard::Instance(); }

// The recorded escapes of one sub-command, in order.
inline std::vector<board::EscapeRecord> EscapesOf(uint32_t command) {
  std::vector<board::EscapeRecord> found;
  for (const board::EscapeRecord& record : Board().records().escapes) {
    if (record.command == command) found.push_back(record);
  }
  return found;
}

inline size_t EscapeCount() { return Board().records().escapes.size(); }

inline bool ChannelOpen(uint32_t handle) {
  const board::Channel* channel = Board().FindChannel(handle);
  return channel != nullptr && channel->open;
}

inline uint32_t HandleWord(const void* handle) {
  return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(handle));
}

class BoardWorld : public ::testing::Test {
 protected:
  void SetUp() override {
    board::StartBoard();
    Board().Reset(Config());
    blocks0 = platform::heap::LiveBlocks();
    dcs0 = platform::LiveDcCount();
  }
  void TearDown() override {
    platform::heap::ResetFailures();
    platform::FailNthCreateDc(0);
  }
  virtual board::BoardConfig Config() const { return board::DefaultBoardConfig(); }

  uint32_t NewBlocks() const { return platform::heap::LiveBlocks() - blocks0; }
  int NewDcs() const { return platform::LiveDcCount() - dcs0; }
  // No record in the calling thread's slot, no DC and no heap block beyond the baseline.
  void ExpectNothingLeft() const {
    EXPECT_EQ(platform::GetGlClientSlot(), nullptr);
    EXPECT_EQ(NewDcs(), 0);
    EXPECT_EQ(NewBlocks(), 0u);
  }

  uint32_t blocks0 = 0;
  int dcs0 = 0;
};

}  // namespace core_test
