// Display devices from a user process: names that open, requests to attached devices and to the
// video port's, and handles that close once.
#include <gtest/gtest.h>

#include "device_io.h"
#include "kernel32.h"

namespace {

namespace devices = platform::devices;

class DeviceIoTest : public ::testing::Test {
 protected:
  // The simulated devices outlive a single test, and the exact counts of attempts and open handles
  // below hold only from an empty start.
  void TearDown() override { devices::Reset(); }
};

TEST_F(DeviceIoTest, OnlyDeviceNamesThatExistOpen) {
  devices::Attach("\\\\.\\Display4", [](DWORD, const void*, DWORD, void*, DWORD) { return devices::Reply{0, 0}; });
  // In turn: a device nobody attached, an attached one without its prefix, and an ordinary file
  // path.
  for (const char* name : {"\\\\.\\Display5", "Display4", "C:\\file"}) {
    EXPECT_EQ(CreateFileA(name, GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr), INVALID_HANDLE_VALUE) << name;
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  }
  // Names match without regard to case. With the three failures this makes the four recorded
  // attempts.
  HANDLE h = CreateFileA("\\\\.\\DISPLAY4", GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  EXPECT_NE(h, INVALID_HANDLE_VALUE);
  const auto attempts = devices::OpenAttempts();
  ASSERT_EQ(attempts.size(), 4u);
  EXPECT_TRUE(attempts.back().opened);
  EXPECT_EQ(devices::OpenHandles(), 1u);
  EXPECT_TRUE(CloseHandle(h));
  EXPECT_FALSE(CloseHandle(h));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  EXPECT_EQ(devices::OpenHandles(), 0u);
}

TEST_F(DeviceIoTest, RequestsReachTheAttachedDeviceAndReportItsStatus) {
  devices::Attach("\\\\.\\Display2", [](DWORD code, const void* in, DWORD inLength, void* out, DWORD outLength) {
    // A reply carries the status first and the number of bytes returned second; a non-zero status
    // becomes the caller's last error.
    if (code != 7 || inLength != 4 || outLength < 4) return devices::Reply{ERROR_INVALID_PARAMETER, 0};
    *static_cast<uint32_t*>(out) = *static_cast<const uint32_t*>(in) + 1;
    return devices::Reply{0, 4};
  });
  HANDLE h = CreateFileA("\\\\.\\Display2", GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  uint32_t in = 41, out = 0;
  // A starting value that no reply uses, so both the 4 and the later 0 must have been written by
  // the calls.
  DWORD returned = 99;
  EXPECT_TRUE(DeviceIoControl(h, 7, &in, 4, &out, 4, &returned, nullptr));
  EXPECT_EQ(out, 42u);
  EXPECT_EQ(returned, 4u);
  EXPECT_FALSE(DeviceIoControl(h, 8, &in, 4, &out, 4, &returned, nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  EXPECT_EQ(returned, 0u);
  // A device that went away answers nothing.
  devices::Detach("\\\\.\\Display2");
  // Detaching leaves the handle open but makes its requests fail. Only after the close does the
  // error become an invalid handle.
  EXPECT_FALSE(DeviceIoControl(h, 7, &in, 4, &out, 4, &returned, nullptr));
  CloseHandle(h);
  EXPECT_FALSE(DeviceIoControl(h, 7, &in, 4, &out, 4, &returned, nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
}

}  // namespace
