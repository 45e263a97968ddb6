// The board window mapped into the display driver's process: where the frame buffer lands, what
// the video port was asked to map, unmapping only what was mapped, and views taken down with
// their process.
#include <gtest/gtest.h>

#include "support/harness.h"
#include "support/requests.h"

namespace {

using miniport_test::KernelCall;
namespace kernel = platform::kernel;
namespace vp = platform::videoport;

class VideoMemoryTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(boot_.Start(), STATUS_SUCCESS); }

  struct Mapped {
    VP_STATUS status;
    ULONG information;
    VIDEO_MEMORY_INFORMATION info;
  };
  Mapped Map(PVOID requested = nullptr) {
    Mapped m{0, 0, {}};
    VIDEO_MEMORY in{requested};
    const auto r = KernelCall(IOCTL_VIDEO_MAP_VIDEO_MEMORY, &in, sizeof in, &m.info, sizeof m.info);
    m.status = r.status;
    m.information = r.information;
    return m;
  }
  VP_STATUS Unmap(PVOID frameBuffer) {
    VIDEO_MEMORY in{frameBuffer};
    return KernelCall(IOCTL_VIDEO_UNMAP_VIDEO_MEMORY, &in, sizeof in).status;
  }
  static uint32_t Address(PVOID p) { return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(p)); }

  miniport_test::RegistryFile registry_;
  miniport_test::Boot boot_;
};

TEST_F(VideoMemoryTest, MapsTheWindowAndTextureMemoryAndShowsTheFrameBuffer) {
  const Mapped m = Map();
  ASSERT_EQ(m.status, NO_ERROR);
  EXPECT_EQ(m.information, 16u);
  const auto views = kernel::ProcessViews();
  ASSERT_EQ(views.size(), 1u);
  const kernel::ProcessView& v = views[0];
  EXPECT_EQ(v.process, kernel::kSystemProcess);
  EXPECT_EQ(v.kind, kernel::ViewKind::DeviceMemory);
  EXPECT_EQ(v.physicalAddress, boot_.board().WindowBusBase());
  EXPECT_EQ(v.length, 0x4000000u + (16u << 20));
  EXPECT_EQ(Address(m.info.FrameBufferBase), v.address + 0x3000000);
  EXPECT_EQ(m.info.VideoRamBase, m.info.FrameBufferBase);
  EXPECT_EQ(m.info.FrameBufferLength, 0xF00000u);
  EXPECT_EQ(m.info.VideoRamLength, 0xF00000u);
  EXPECT_EQ(boot_.extension()->windowUserBase, v.address);
}

// The frame-buffer part of a view is the board's frame buffer itself, whether or not the chip's
// block answers bus accesses yet: what a process writes there the board holds, another process's
// view shows and the miniport's register path reads, and what the miniport writes shows in the
// views.
TEST_F(VideoMemoryTest, TheFrameBufferInAViewIsTheBoardsMemory) {
  const Mapped mine = Map();
  ASSERT_EQ(mine.status, NO_ERROR);
  const uint32_t other = kernel::CreateProcess();
  Mapped theirs{};
  {
    kernel::ScopedProcess in(other);
    theirs = Map();
  }
  ASSERT_EQ(theirs.status, NO_ERROR);
  auto* words = static_cast<volatile uint32_t*>(mine.info.FrameBufferBase);
  auto* otherWords = static_cast<volatile uint32_t*>(theirs.info.FrameBufferBase);
  const uint32_t last = mine.info.FrameBufferLength / 4 - 1;
  words[2] = 0x12345678;
  words[last] = 0x9ABCDEF0;
  EXPECT_EQ(boot_.board().Peek(0x3000008), 0x12345678u);
  EXPECT_EQ(boot_.board().Peek(0x3000000 + 4 * last), 0x9ABCDEF0u);
  EXPECT_EQ(otherWords[2], 0x12345678u);
  // The register path reaches the chip's block, frame buffer included, once the display is on.
  const ULONG on = 1;
  ASSERT_EQ(KernelCall(IOCTL_TARVEL_SET_DISPLAY_ENABLE, &on, sizeof on).status, NO_ERROR);
  const ULONG read[2] = {0x3000008, 0};
  ULONG word = 0;
  ASSERT_EQ(KernelCall(IOCTL_TARVEL_READ_REGISTER, read, sizeof read, &word, sizeof word).status, NO_ERROR);
  EXPECT_EQ(word, 0x12345678u);
  const ULONG write[2] = {0x3000010, 0xCAFEF00D};
  ASSERT_EQ(KernelCall(IOCTL_TARVEL_WRITE_REGISTER, write, sizeof write).status, NO_ERROR);
  EXPECT_EQ(words[4], 0xCAFEF00Du);
  EXPECT_EQ(otherWords[4], 0xCAFEF00Du);
  EXPECT_TRUE(vp::Violations().empty());
}

TEST_F(VideoMemoryTest, MapsIntoTheProcessTheRequestRunsInOrNames) {
  const uint32_t client = kernel::CreateProcess();
  {
    kernel::ScopedProcess in(client);
    ASSERT_EQ(Map().status, NO_ERROR);
  }
  const uint32_t named = kernel::CreateProcess();
  ASSERT_EQ(Map(reinterpret_cast<PVOID>(static_cast<uintptr_t>(named))).status, NO_ERROR);
  const auto views = kernel::ProcessViews();
  ASSERT_EQ(views.size(), 2u);
  EXPECT_EQ(views[0].process, client);
  EXPECT_EQ(views[1].process, named);
}

TEST_F(VideoMemoryTest, AFailedMappingIsPassedOnAndChangesNothing) {
  ASSERT_EQ(Map().status, NO_ERROR);
  const ULONG userBase = boot_.extension()->windowUserBase;
  vp::InjectFault([](const vp::ServiceCall& c) { return c.service == vp::Service::MapMemory; });
  const Mapped m = Map();
  EXPECT_EQ(m.status, static_cast<VP_STATUS>(ERROR_INVALID_PARAMETER));
  EXPECT_EQ(m.information, 0u);
  EXPECT_EQ(boot_.extension()->windowUserBase, userBase);
  EXPECT_EQ(kernel::ProcessViews().size(), 1u);
}

TEST_F(VideoMemoryTest, UnmapsOnlyWhatItMappedInTheCurrentProcess) {
  const Mapped m = Map();
  ASSERT_EQ(m.status, NO_ERROR);
  auto* frameBuffer = static_cast<uint8_t*>(m.info.FrameBufferBase);
  EXPECT_EQ(Unmap(frameBuffer + 4096), static_cast<VP_STATUS>(ERROR_INVALID_PARAMETER));
  EXPECT_EQ(Unmap(nullptr), static_cast<VP_STATUS>(ERROR_INVALID_PARAMETER));
  {
    kernel::ScopedProcess other(kernel::CreateProcess());
    EXPECT_EQ(Unmap(frameBuffer), static_cast<VP_STATUS>(ERROR_INVALID_PARAMETER));
  }
  EXPECT_EQ(kernel::ProcessViews().size(), 1u);
  EXPECT_EQ(Unmap(frameBuffer), NO_ERROR);
  EXPECT_TRUE(kernel::ProcessViews().empty());
  EXPECT_EQ(Unmap(frameBuffer), static_cast<VP_STATUS>(ERROR_INVALID_PARAMETER));
  EXPECT_TRUE(vp::Violations().empty());
}

// Views a process still holds go with it, and the driver forgets them: more processes than its
// table holds can map and exit in turn.
TEST_F(VideoMemoryTest, AProcessThatExitsTakesItsViewsWithIt) {
  for (int i = 0; i < 80; ++i) {
    const uint32_t p = kernel::CreateProcess();
    {
      kernel::ScopedProcess in(p);
      ASSERT_EQ(Map().status, NO_ERROR) << "process " << i;
    }
    ASSERT_TRUE(kernel::ExitProcess(p));
  }
  EXPECT_TRUE(kernel::ProcessViews().empty());
  EXPECT_TRUE(vp::Violations().empty());
}

TEST_F(VideoMemoryTest, TheBoardBaseIsTheWindowsBusAddress) {
  ULONG base = 0;
  const auto r = KernelCall(IOCTL_TARVEL_QUERY_BOARD_BASE, nullptr, 0, &base, sizeof base);
  EXPECT_EQ(r.status, NO_ERROR);
  EXPECT_EQ(r.information, 4u);
  EXPECT_EQ(base, boot_.board().WindowBusBase());
}

}  // namespace
