// What the driver-core tests watch: the simulated board's escape records, the live DCs and the
// live heap blocks, reset at the start of every case.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "board/simulated_board.h"
#include "gdi.h"
#include "escape_guards.h"
#include "kernel32.h"
#include "state_block.h"
#include "thread_info.h"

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

// The window the thread-level fixtures draw on.
inline constexpr platform::Rect kThreadWindow = {100, 50, 420, 290};

// A fresh live block, the calling thread's record with its channel, and a window of the board.
class ThreadWindowWorld : public BoardWorld {
 protected:
  void SetUp() override {
    BoardWorld::SetUp();
    vo_liveState = VO_StateBlock{};
    vo_escapeGuards = VO_DEFAULT_ESCAPE_GUARDS;
    ASSERT_TRUE(VO_ThreadAttach());
    info = VO_GetThreadInfo();
    window = platform::CreateWindowDC(1, kThreadWindow);
    ASSERT_NE(window.hdc, nullptr);
    info->currentDc = window.hdc;
  }
  void TearDown() override {
    if (window.hwnd != nullptr) platform::DestroyWindowDC(window.hwnd);
    VO_ThreadDetach();
    vo_escapeGuards = VO_DEFAULT_ESCAPE_GUARDS;
    BoardWorld::TearDown();
  }

  VO_ThreadInfo* info = nullptr;
  platform::WindowDc window{};
};

}  // namespace core_test
