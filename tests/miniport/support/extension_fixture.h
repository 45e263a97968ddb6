// For calling the miniport's routines directly: a DeviceExtension that the video port stand-in
// knows as an adapter's, on the machine of one board variant, with the board's bus and slot.
#pragma once

#include <gtest/gtest.h>

#include "board/miniport_board.h"
#include "miniport/miniport.h"
#include "support/harness.h"

namespace miniport_test {

class ExtensionFixture {
 public:
  explicit ExtensionFixture(std::string_view preset);
  ~ExtensionFixture();

  DeviceExtension* ext() { return ext_; }
  board::MiniportMachine& machine() { return machine_; }
  board::PciHost& host() { return machine_.host(); }

  // The steps of FindAdapter that put the routines on the board: FindBoard (with the video port's
  // bus-data routines), then the window and I/O mappings. False when FindBoard refuses.
  bool FindAndMap();
  // The I/O window mapping, as the mechanism routines use it.
  void MapPorts();

 private:
  RegistryFile registry_;
  board::MiniportMachine machine_;
  DeviceExtension* ext_ = nullptr;
};

}  // namespace miniport_test
