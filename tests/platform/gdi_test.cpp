// Device contexts: kinds, counts, refusal of unknown handles and ExtEscape routing.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <set>
#include <thread>
#include <vector>

#include "gdi.h"
#include "kernel32.h"

namespace {

using platform::DcInfo;
using platform::DcKind;
using platform::Rect;

// Records each escape it is handed and answers with a set result, writing a marker word
// into the reply.
class FakeDriver : public platform::DisplayDriver {
 public:
  // Buffer pointers are recorded as passed and their contents are not copied, so tests can check
  // that the caller's own buffers arrived. They may be dereferenced only while those buffers live.
  struct Call {
    DcInfo dc;
    int cbInput;
    const void* in;
    int cbOutput;
    void* out;
  };
  int Escape(const DcInfo& dc, int cbInput, const void* in, int cbOutput, void* out) override {
    calls.push_back({dc, cbInput, in, cbOutput, out});
    // The size test also protects the call with no output buffer, which passes a length of 0 and a
    // null pointer.
    if (cbOutput >= 4) std::memcpy(out, &kReplyMarker, 4);
    return answer;
  }
  static constexpr uint32_t kReplyMarker = 0x5EED0001;
  int answer = 1;
  std::vector<Call> calls;
};

class GdiTest : public ::testing::Test {
 protected:
  void SetUp() override { platform::InstallDisplayDriver(&driver); }
  // The platform is given a raw pointer to a member of this fixture, so it must be withdrawn
  // before the fixture is destroyed.
  void TearDown() override { platform::InstallDisplayDriver(nullptr); }

  // Sends the fixture's 24-byte packet and 32-byte reply buffer. The sizes come from sizeof, which
  // is correct only while both members stay arrays.
  int Escape(HDC hdc, int escape = platform::kDriverEscape) {
    return ExtEscape(hdc, escape, sizeof packet, packet, sizeof reply, reply);
  }

  FakeDriver driver;
  char packet[24] = {1, 2, 3};
  char reply[32] = {};
  // Left, top, right and bottom of a 640 x 480 window: 740 - 100 and 530 - 50.
  static constexpr Rect kRect{100, 50, 740, 530};
};

TEST_F(GdiTest, WindowDcDescribesItsWindow) {
  const platform::WindowDc window = platform::CreateWindowDC(7, kRect);
  ASSERT_NE(window.hdc, nullptr);
  ASSERT_NE(window.hwnd, nullptr);
  // The two handle types must not share values, or a window handle passed as a DC could be taken
  // for one.
  EXPECT_NE(static_cast<void*>(window.hdc), static_cast<void*>(window.hwnd));
  EXPECT_EQ(GetPixelFormat(window.hdc), 7);
  EXPECT_EQ(WindowFromDC(window.hdc), window.hwnd);

  DcInfo info{};
  ASSERT_TRUE(platform::QueryDc(window.hdc, &info));
  EXPECT_EQ(info.hdc, window.hdc);
  EXPECT_EQ(info.kind, DcKind::Window);
  EXPECT_EQ(info.hwnd, window.hwnd);
  EXPECT_EQ(info.pixelFormat, 7);
  EXPECT_EQ(info.screen.left, 100);
  EXPECT_EQ(info.screen.bottom, 530);
  EXPECT_EQ(info.creatorThread, GetCurrentThreadId());

  // The DC is queried again after the move because the earlier info is a snapshot, while the DC
  // itself follows its window.
  ASSERT_TRUE(platform::SetWindowRect(window.hwnd, Rect{0, 0, 16, 8}));
  ASSERT_TRUE(platform::QueryDc(window.hdc, &info));
  EXPECT_EQ(info.screen.right, 16);
  EXPECT_EQ(info.screen.bottom, 8);
  // The right edge 9 lies left of the left edge 10. The creation below is refused for the same
  // reason in y.
  EXPECT_FALSE(platform::SetWindowRect(window.hwnd, Rect{10, 0, 9, 8}));
  EXPECT_EQ(platform::CreateWindowDC(1, Rect{0, 10, 5, 9}).hdc, nullptr);
}

// Rectangles whose buffers the board could not hold, or whose extent overflows 32 bits.
TEST_F(GdiTest, WindowsTooLargeToHoldAreRefused) {
  constexpr int32_t kMax = static_cast<int32_t>(platform::kMaxWindowExtent);
  // The first two rows exceed the limit by one in a single direction. 65536 * 65536 is 2^32, which
  // wraps to 0 in 32 bits, and INT32_MAX - INT32_MIN is 2^32 - 1, which does not fit a signed
  // 32-bit extent.
  const Rect refused[] = {{0, 0, kMax + 1, 8},
                          {0, 0, 8, kMax + 1},
                          {0, 0, 65536, 65536},
                          {INT32_MIN, 0, INT32_MAX, 8},
                          {0, INT32_MIN, 8, INT32_MAX}};
  const platform::WindowDc window = platform::CreateWindowDC(1, kRect);
  for (const Rect& r : refused) {
    SCOPED_TRACE(testing::Message() << r.left << "," << r.top << "," << r.right << "," << r.bottom);
    EXPECT_EQ(platform::CreateWindowDC(1, r).hdc, nullptr);
    // Creation and moving must apply the same limits, or a small window could be grown past them.
    EXPECT_FALSE(platform::SetWindowRect(window.hwnd, r));
  }
  // The extent is kMax - 5 + 5 = kMax, exactly the limit. The negative origin shows that the size
  // is checked and not the coordinates.
  const platform::WindowDc largest = platform::CreateWindowDC(1, Rect{-5, -5, kMax - 5, kMax - 5});
  EXPECT_NE(largest.hdc, nullptr);
  DcInfo info{};
  ASSERT_TRUE(platform::QueryDc(window.hdc, &info));
  EXPECT_EQ(info.screen.right, kRect.right) << "a refused move leaves the window where it was";
  platform::DestroyWindowDC(largest.hwnd);
  platform::DestroyWindowDC(window.hwnd);
}

TEST_F(GdiTest, OnlyTheDisplayDriverNameMakesADc) {
  HDC lower = CreateDCA("display", nullptr, nullptr, nullptr);
  HDC upper = CreateDCA("DISPLAY", nullptr, nullptr, nullptr);
  ASSERT_NE(lower, nullptr);
  ASSERT_NE(upper, nullptr);
  // Two requests for the same display give two separate DCs, each of which needs its own DeleteDC.
  EXPECT_NE(lower, upper);
  EXPECT_EQ(CreateDCA("printer", nullptr, nullptr, nullptr), nullptr);
  EXPECT_EQ(CreateDCA(nullptr, nullptr, nullptr, nullptr), nullptr);

  DcInfo info{};
  ASSERT_TRUE(platform::QueryDc(lower, &info));
  EXPECT_EQ(info.kind, DcKind::Display);
  EXPECT_EQ(info.hwnd, nullptr);
  // A display DC has no window and no pixel format, and both queries report that as zero or null.
  EXPECT_EQ(GetPixelFormat(lower), 0);
  EXPECT_EQ(WindowFromDC(lower), nullptr);
  DeleteDC(lower);
  DeleteDC(upper);
}

TEST_F(GdiTest, CountsFollowCreationAndDeletionPerKind) {
  // The total is measured against the count on entry, so DCs that already exist do not disturb it.
  const int base = platform::LiveDcCount();
  HDC a = CreateDCA("display", nullptr, nullptr, nullptr);
  HDC b = CreateDCA("display", nullptr, nullptr, nullptr);
  const platform::WindowDc window = platform::CreateWindowDC(1, kRect);
  EXPECT_EQ(platform::LiveDcCount(), base + 3);
  EXPECT_EQ(platform::LiveDcCount(DcKind::Display), 2);
  EXPECT_EQ(platform::LiveDcCount(DcKind::Window), 1);

  EXPECT_TRUE(DeleteDC(a));
  // A second delete fails and must not lower the count again.
  EXPECT_FALSE(DeleteDC(a));
  EXPECT_FALSE(DeleteDC(window.hdc));  // a window's DC goes with its window
  EXPECT_EQ(platform::LiveDcCount(DcKind::Display), 1);
  EXPECT_TRUE(platform::DestroyWindowDC(window.hwnd));
  EXPECT_FALSE(platform::DestroyWindowDC(window.hwnd));
  EXPECT_EQ(platform::LiveDcCount(DcKind::Window), 0);
  EXPECT_TRUE(DeleteDC(b));
  EXPECT_EQ(platform::LiveDcCount(), base);
}

TEST_F(GdiTest, UnknownAndDeadHandlesAreRefusedEverywhere) {
  int local = 0;
  HDC deleted = CreateDCA("display", nullptr, nullptr, nullptr);
  DeleteDC(deleted);
  const platform::WindowDc destroyed = platform::CreateWindowDC(3, kRect);
  platform::DestroyWindowDC(destroyed.hwnd);
  const platform::WindowDc live = platform::CreateWindowDC(3, kRect);

  // The strays are a null handle, the address of a local variable, a deleted display DC, the DC of
  // a destroyed window, and a live window handle passed as a DC. The last one is a valid handle of
  // the wrong type.
  const HDC strays[] = {nullptr, reinterpret_cast<HDC>(&local), deleted, destroyed.hdc,
                        reinterpret_cast<HDC>(live.hwnd)};
  for (HDC stray : strays) {
    SCOPED_TRACE(reinterpret_cast<uintptr_t>(stray));
    DcInfo info{};
    // A marker that shows a failed query leaves the caller's structure untouched.
    info.pixelFormat = -5;
    EXPECT_FALSE(platform::QueryDc(stray, &info));
    EXPECT_EQ(info.pixelFormat, -5);
    EXPECT_EQ(GetPixelFormat(stray), 0);
    EXPECT_EQ(WindowFromDC(stray), nullptr);
    EXPECT_FALSE(DeleteDC(stray));
    EXPECT_EQ(Escape(stray), 0);
  }
  // Unknown handles are turned away before dispatch, so the driver is not called even once.
  EXPECT_TRUE(driver.calls.empty());
  EXPECT_FALSE(platform::SetWindowRect(destroyed.hwnd, kRect));
}

TEST_F(GdiTest, HandlesAreNeverReused) {
  std::set<HDC> seen;
  for (int i = 0; i < 1000; ++i) {
    HDC hdc = CreateDCA("display", nullptr, nullptr, nullptr);
    // Insertion reports false for a value already seen. Each DC is deleted before the next is
    // made, which is exactly when a recycled handle would come back.
    ASSERT_TRUE(seen.insert(hdc).second);
    DeleteDC(hdc);
  }
}

TEST_F(GdiTest, NthCreateDcFailsOnce) {
  // The count starts here: the first creation succeeds, the second fails, and the third succeeds
  // because the failure is used up. That leaves two live DCs.
  platform::FailNthCreateDc(2);
  HDC first = CreateDCA("display", nullptr, nullptr, nullptr);
  HDC second = CreateDCA("display", nullptr, nullptr, nullptr);
  HDC third = CreateDCA("display", nullptr, nullptr, nullptr);
  EXPECT_NE(first, nullptr);
  EXPECT_EQ(second, nullptr);
  EXPECT_NE(third, nullptr);
  EXPECT_EQ(platform::LiveDcCount(DcKind::Display), 2);
  DeleteDC(first);
  DeleteDC(third);
}

TEST_F(GdiTest, DriverEscapeReachesTheDriverWithTheDcAndItsAnswer) {
  const platform::WindowDc window = platform::CreateWindowDC(5, kRect);
  // The window moves after its DC was made, so the driver must be handed the rectangle at the time
  // of the escape.
  platform::SetWindowRect(window.hwnd, Rect{1, 2, 3, 4});
  // Zero and negative answers are included because the driver's result has to come back unchanged,
  // not reduced to success or failure.
  for (int answer : {1, 7, 0, -1}) {
    driver.answer = answer;
    EXPECT_EQ(Escape(window.hdc), answer);
  }
  ASSERT_EQ(driver.calls.size(), 4u);
  const FakeDriver::Call& call = driver.calls.back();
  EXPECT_EQ(call.dc.hdc, window.hdc);
  EXPECT_EQ(call.dc.kind, DcKind::Window);
  EXPECT_EQ(call.dc.pixelFormat, 5);
  EXPECT_EQ(call.dc.screen.right, 3);  // the window's current rectangle
  EXPECT_EQ(call.cbInput, 24);
  EXPECT_EQ(call.in, packet);
  EXPECT_EQ(call.cbOutput, 32);
  uint32_t marker;
  std::memcpy(&marker, reply, 4);
  EXPECT_EQ(marker, FakeDriver::kReplyMarker);

  HDC display = CreateDCA("display", nullptr, nullptr, nullptr);
  // The answer is still -1 from the last pass of the loop. A null output buffer is accepted here
  // because its length is 0.
  EXPECT_EQ(ExtEscape(display, platform::kDriverEscape, sizeof packet, packet, 0, nullptr), -1);
  EXPECT_EQ(driver.calls.back().dc.kind, DcKind::Display);
  EXPECT_EQ(driver.calls.back().out, nullptr);
  DeleteDC(display);
}

TEST_F(GdiTest, OtherEscapesAndBadBuffersNeverReachTheDriver) {
  const platform::WindowDc window = platform::CreateWindowDC(5, kRect);
  EXPECT_EQ(Escape(window.hdc, 0x1101), 0);
  EXPECT_EQ(Escape(window.hdc, 0), 0);
  // Each of these four calls has one thing wrong: a negative input length, a null input with
  // length 24, a null output with length 32, and a negative output length.
  EXPECT_EQ(ExtEscape(window.hdc, platform::kDriverEscape, -1, packet, 0, nullptr), 0);
  EXPECT_EQ(ExtEscape(window.hdc, platform::kDriverEscape, 24, nullptr, 0, nullptr), 0);
  EXPECT_EQ(ExtEscape(window.hdc, platform::kDriverEscape, 24, packet, 32, nullptr), 0);
  EXPECT_EQ(ExtEscape(window.hdc, platform::kDriverEscape, 24, packet, -4, reply), 0);
  EXPECT_TRUE(driver.calls.empty());

  platform::InstallDisplayDriver(nullptr);
  // A well-formed escape gets the same 0 when no driver is installed.
  EXPECT_EQ(Escape(window.hdc), 0);
}

TEST_F(GdiTest, DcsMadeOnAnotherThreadNameTheirCreator) {
  HDC hdc = nullptr;
  DWORD creator = 0;
  // The join ends the thread before either variable is read, so the captures by reference need no
  // lock. The DC outlives the thread that made it and can be queried and deleted from this one.
  std::thread([&] {
    hdc = CreateDCA("display", nullptr, nullptr, nullptr);
    creator = GetCurrentThreadId();
  }).join();
  DcInfo info{};
  ASSERT_TRUE(platform::QueryDc(hdc, &info));
  EXPECT_EQ(info.creatorThread, creator);
  EXPECT_NE(info.creatorThread, GetCurrentThreadId());
  EXPECT_TRUE(DeleteDC(hdc));
}

}  // namespace
