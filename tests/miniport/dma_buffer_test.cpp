// DMA buffers: sizes as the allocator finds memory, mappings in the kernel and in the requesting
// process, what a failure leaves (nothing), and the buffers handed out by request: freed only on
// an exact match, unmapped in their own process, bounded in number, and released when their
// process exits.
#include <cstring>

#include <gtest/gtest.h>

#include "miniport/handed_out.h"
#include "support/extension_fixture.h"
#include "support/harness.h"
#include "support/requests.h"

namespace {

namespace kernel = platform::kernel;
using kernel::MemoryService;
using miniport_test::AllocateBuffer;
using miniport_test::FreeBuffer;

constexpr VP_STATUS kRefused = ERROR_INVALID_PARAMETER;

// The sizes the allocator was asked for.
std::vector<uint32_t>* RecordAllocations(uint32_t largest) {
  // The hook installed below outlives this call, so its list is static. Clearing it here means a
  // pointer returned by an earlier call shows the newest recording.
  static std::vector<uint32_t> sizes;
  sizes.clear();
  kernel::SetLargestContiguousBlock(largest);
  // Answering false lets the allocation go ahead: the hook records sizes without making anything
  // fail, and the block limit set above decides which sizes are found.
  kernel::InjectMemoryFault([](MemoryService s, uint32_t bytes) {
    if (s == MemoryService::AllocateContiguous) sizes.push_back(bytes);
    return false;
  });
  return &sizes;
}

// Calls the allocator directly, without starting the driver, so no contiguous block exists
// beforehand and the tests can count blocks from zero.
class AllocateDmaBufferTest : public ::testing::Test {
 protected:
  // The result lands in d_, which a test reads afterwards. A FALSE kernelMapping asks for a view
  // in the process that is current at the call.
  bool Allocate(ULONG size, BOOLEAN kernelMapping, BOOLEAN hasBridge = TRUE) {
    return AllocateDmaBuffer(&d_, size, kernelMapping, hasBridge) != FALSE;
  }

  miniport_test::ExtensionFixture f_{"pemto1_12chip"};
  DmaBufferDescriptor d_{};
};

// One request against a machine whose largest free block is limited. The expected tries are in
// order, and a size of 0 also means that no block may remain.
struct SizeCase {
  const char* label;
  ULONG requested;
  uint32_t largest;  // the largest block the machine finds
  std::vector<uint32_t> tried;
  ULONG size;        // 0: refused
};

// GoogleTest picks this overload up by argument-dependent lookup and shows the label for a failing
// case.
void PrintTo(const SizeCase& c, std::ostream* os) { *os << c.label; }

// A request is rounded down to whole pages, then halved until a block is found or the half is
// under 4096. For 12288 with at most 4096 available, 12288 and 6144 fail and the next half, 3072,
// is too small to try. With 8192 available, 6144 succeeds although it is one and a half pages.
const SizeCase kSizes[] = {
    {"rounded_down_to_pages", 5000, 4u << 20, {4096}, 4096},
    {"under_a_page_never_asks", 4095, 4u << 20, {}, 0},
    {"halved_while_none_is_found", 12288, 4096, {12288, 6144}, 0},
    {"a_half_need_not_be_whole_pages", 12288, 8192, {12288, 6144}, 6144},
    {"down_to_the_last_page", 0x8000, 4096, {0x8000, 0x4000, 0x2000, 0x1000}, 4096},
    // 0xFFFFF000 halved until it fits: the halves are no longer whole pages.
    {"the_largest_request", 0xFFFFFFFF, 4u << 20, {}, 0x3FFFFC},
};

class AllocationSizeTest : public AllocateDmaBufferTest, public ::testing::WithParamInterface<SizeCase> {};

TEST_P(AllocationSizeTest, TriesTheseSizes) {
  const SizeCase& c = GetParam();
  const auto* tried = RecordAllocations(c.largest);
  EXPECT_EQ(Allocate(c.requested, TRUE), c.size != 0);
  EXPECT_EQ(d_.size, c.size);
  // The largest request leaves its tries out of the table. Ten halvings take 0xFFFFF000 to
  // 0x3FFFFC, the first size below the 4 MB limit (0x400000), so the final size alone shows the
  // path.
  if (c.requested != 0xFFFFFFFF) {
    EXPECT_EQ(*tried, c.tried);
  }
  EXPECT_EQ(kernel::ContiguousBlocks().size(), c.size != 0 ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(, AllocationSizeTest, ::testing::ValuesIn(kSizes),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(AllocateDmaBufferTest, AKernelBufferIsItsSystemAddressAtItsPhysicalAddress) {
  ASSERT_TRUE(Allocate(0x8000, TRUE));
  const auto blocks = kernel::ContiguousBlocks();
  ASSERT_EQ(blocks.size(), 1u);
  EXPECT_EQ(d_.address, blocks[0].kernelAddress);
  EXPECT_EQ(d_.busAddress, blocks[0].physicalAddress);
  EXPECT_EQ(d_.size, 0x8000u);
  // The kernel mapping has an MDL as well, even though it creates no process view.
  EXPECT_NE(d_.mdl, 0u);
  EXPECT_TRUE(kernel::ProcessViews().empty());
}

TEST_F(AllocateDmaBufferTest, AUserBufferIsAViewOfTheSamePagesInTheCurrentProcess) {
  const uint32_t client = kernel::CreateProcess();
  // The view is made in whichever process is current, so the client must be entered before
  // allocating.
  kernel::ScopedProcess in(client);
  ASSERT_TRUE(Allocate(0x3000, FALSE));
  const auto views = kernel::ProcessViews();
  ASSERT_EQ(views.size(), 1u);
  EXPECT_EQ(views[0].process, client);
  EXPECT_EQ(views[0].kind, kernel::ViewKind::LockedPages);
  EXPECT_EQ(views[0].address, d_.address);
  EXPECT_EQ(views[0].physicalAddress, d_.busAddress);
  // The process gets an address of its own for the pages, distinct from the kernel's address for
  // the same block.
  EXPECT_NE(d_.address, kernel::ContiguousBlocks()[0].kernelAddress);
  // What the process writes is what the bus master reads.
  const uint32_t word = 0x5EED1234;
  // Offset 0x2000 is the third and last page of the 0x3000 bytes, so the check also shows that the
  // view and the physical block stay in step beyond the first page.
  std::memcpy(reinterpret_cast<void*>(static_cast<uintptr_t>(d_.address + 0x2000)), &word, 4);
  uint32_t seen = 0;
  std::memcpy(&seen, kernel::PhysicalMemory(d_.busAddress + 0x2000, 4), 4);
  EXPECT_EQ(seen, word);
}

TEST_F(AllocateDmaBufferTest, WithoutTheBridgeTheBusAddressIsTheMappedOne) {
  ASSERT_TRUE(Allocate(0x1000, TRUE, FALSE));
  EXPECT_EQ(d_.busAddress, d_.address);
}

TEST_F(AllocateDmaBufferTest, AFailureAfterTheMemoryWasFoundGivesEverythingBack) {
  // The two services fail at different depths: without an MDL only the block has to be returned,
  // while a failed mapping leaves both the MDL and the block to undo.
  for (MemoryService failing : {MemoryService::CreateMdl, MemoryService::MapLockedPages}) {
    kernel::InjectMemoryFault([failing](MemoryService s, uint32_t) { return s == failing; });
    // Nonzero values go in first, so the zeros expected below must have been written by the
    // failing call.
    d_ = DmaBufferDescriptor{0x1234, 1, 2, 3, 4};
    EXPECT_FALSE(Allocate(0x4000, FALSE));
    EXPECT_TRUE(kernel::ContiguousBlocks().empty());
    EXPECT_EQ(kernel::LiveMdlCount(), 0u);
    EXPECT_TRUE(kernel::ProcessViews().empty());
    // The OR is zero only if all four fields are. The requested size is left out of the check.
    EXPECT_EQ(d_.mdl | d_.address | d_.busAddress | d_.size, 0u);
    // The second round starts from empty memory and no processes, so its counts owe nothing to the
    // first.
    kernel::ResetProcessesAndMemory();
  }
  EXPECT_TRUE(platform::videoport::Violations().empty());
}

// The buffers handed out by request.
class DmaRequestTest : public ::testing::Test {
 protected:
  // A successful start leaves the driver's own buffer allocated, so block and MDL counts in these
  // tests start from one, not zero.
  void SetUp() override { ASSERT_EQ(boot_.Start(), STATUS_SUCCESS); }
  static size_t Blocks() { return kernel::ContiguousBlocks().size(); }

  // Declared before boot_, so it is constructed first and destroyed last, and is there for the
  // whole life of the boot.
  miniport_test::RegistryFile registry_;
  miniport_test::Boot boot_;
};

TEST_F(DmaRequestTest, AnAllocationIsMappedIntoTheRequestingProcessAndFreedOnce) {
  const uint32_t client = kernel::CreateProcess();
  // Kept outside the scope below, because the buffer is freed after the client has stopped being
  // the current process.
  miniport_test::Allocation a{};
  {
    kernel::ScopedProcess in(client);
    a = AllocateBuffer(5000);
  }
  ASSERT_EQ(a.status, NO_ERROR);
  EXPECT_EQ(a.information, 20u);
  EXPECT_EQ(a.buffer.requested, 5000u);  // the caller's word, left in place
  EXPECT_EQ(a.buffer.size, 4096u);
  const auto views = kernel::ProcessViews();
  ASSERT_EQ(views.size(), 1u);
  EXPECT_EQ(views[0].process, client);
  EXPECT_EQ(views[0].address, a.buffer.address);
  // The driver's own block plus this one.
  EXPECT_EQ(Blocks(), 2u);

  // The display driver frees it from its own process; it is unmapped in the client's.
  EXPECT_EQ(FreeBuffer(a.buffer), NO_ERROR);
  EXPECT_TRUE(kernel::ProcessViews().empty());
  EXPECT_EQ(Blocks(), 1u);
  EXPECT_EQ(kernel::LiveMdlCount(), 1u);  // the driver's own
  // The first free removed the entry, so the same descriptor no longer matches anything.
  EXPECT_EQ(FreeBuffer(a.buffer), kRefused);
  EXPECT_TRUE(platform::videoport::Violations().empty());
}

TEST_F(DmaRequestTest, AFreeMustNameTheBufferExactly) {
  const auto a = AllocateBuffer(0x2000);
  ASSERT_EQ(a.status, NO_ERROR);
  // Alters one field at a time while the other three stay correct, so a free that ignored any of
  // the four would succeed here and fail the test.
  for (uint32_t DmaBufferDescriptor::*field : {&DmaBufferDescriptor::mdl, &DmaBufferDescriptor::address,
                                               &DmaBufferDescriptor::busAddress, &DmaBufferDescriptor::size}) {
    DmaBufferDescriptor wrong = a.buffer;
    wrong.*field += 4;
    EXPECT_EQ(FreeBuffer(wrong), kRefused);
  }
  DmaBufferDescriptor otherRequest = a.buffer;
  otherRequest.requested = 1;  // not part of the buffer's identity
  // Success here also proves that the four refused attempts left the buffer allocated.
  EXPECT_EQ(FreeBuffer(otherRequest), NO_ERROR);
}

TEST_F(DmaRequestTest, TheDriversOwnBufferIsNotTheCallersToFree) {
  DmaBufferDescriptor own{};
  // The query returns the real descriptor, so the refusal cannot come from a wrong field: this
  // buffer is not among those handed out by request.
  ASSERT_EQ(miniport_test::KernelCall(IOCTL_TARVEL_QUERY_DRIVER_DMA_BUFFER, nullptr, 0, &own, sizeof own).status,
            NO_ERROR);
  EXPECT_EQ(FreeBuffer(own), kRefused);
  EXPECT_EQ(Blocks(), 1u);
}

TEST_F(DmaRequestTest, AnAllocationThatFindsNoMemoryOrNoMappingIsRefusedAndKeepsNothing) {
  // Half a page is the most the machine has, so 0x10000 is halved down to 4096 without finding a
  // block.
  kernel::SetLargestContiguousBlock(2048);
  auto a = AllocateBuffer(0x10000);
  EXPECT_EQ(a.status, kRefused);
  EXPECT_EQ(a.information, 0u);
  // Memory can be found again, which leaves the mapping as the step that fails and the block and
  // MDL as things to give back.
  kernel::SetLargestContiguousBlock(4u << 20);
  kernel::InjectMemoryFault([](MemoryService s, uint32_t) { return s == MemoryService::MapLockedPages; });
  a = AllocateBuffer(0x10000);
  EXPECT_EQ(a.status, kRefused);
  EXPECT_EQ(Blocks(), 1u);
  EXPECT_EQ(kernel::LiveMdlCount(), 1u);
  EXPECT_TRUE(kernel::ProcessViews().empty());
}

TEST_F(DmaRequestTest, TheTableOfBuffersIsBounded) {
  std::vector<DmaBufferDescriptor> held;
  for (ULONG i = 0; i < kMaxHandedOutBuffers; ++i) {
    const auto a = AllocateBuffer(4096);
    ASSERT_EQ(a.status, NO_ERROR) << "buffer " << i;
    held.push_back(a.buffer);
  }
  // Taken with the table full. The unchanged count afterwards shows that the refusal comes before
  // the allocator is asked for memory.
  const uint32_t asked = kernel::MemoryCallCount(MemoryService::AllocateContiguous);
  EXPECT_EQ(AllocateBuffer(4096).status, kRefused);
  EXPECT_EQ(kernel::MemoryCallCount(MemoryService::AllocateContiguous), asked);
  EXPECT_EQ(Blocks(), 1 + kMaxHandedOutBuffers);
  // Giving up one buffer frees its slot, and the next allocation can use it.
  ASSERT_EQ(FreeBuffer(held.back()), NO_ERROR);
  EXPECT_EQ(AllocateBuffer(4096).status, NO_ERROR);
}

// Board views have slots of their own: a display driver can still map the board while its
// clients hold every buffer slot.
TEST_F(DmaRequestTest, BoardViewsAreNotCrowdedOutByBuffers) {
  for (ULONG i = 0; i < kMaxHandedOutBuffers; ++i) ASSERT_EQ(AllocateBuffer(4096).status, NO_ERROR);
  // Confirms that the buffer slots really are used up before the board is mapped.
  EXPECT_EQ(AllocateBuffer(4096).status, kRefused);
  VIDEO_MEMORY request{nullptr};
  VIDEO_MEMORY_INFORMATION info{};
  EXPECT_EQ(miniport_test::KernelCall(IOCTL_VIDEO_MAP_VIDEO_MEMORY, &request, sizeof request, &info, sizeof info).status,
            NO_ERROR);
}

TEST_F(DmaRequestTest, AProcessThatExitsGivesBackItsBuffersAndOnlyItsOwn) {
  const uint32_t first = kernel::CreateProcess(), second = kernel::CreateProcess();
  std::vector<DmaBufferDescriptor> firsts;
  {
    kernel::ScopedProcess in(first);
    firsts = {AllocateBuffer(4096).buffer, AllocateBuffer(0x4000).buffer};
  }
  DmaBufferDescriptor kept{};
  {
    kernel::ScopedProcess in(second);
    kept = AllocateBuffer(0x2000).buffer;
  }
  // The driver's own block, two of the first process and one of the second. The exit must take
  // this to 2.
  ASSERT_EQ(Blocks(), 4u);
  ASSERT_TRUE(kernel::ExitProcess(first));
  EXPECT_EQ(Blocks(), 2u);
  EXPECT_EQ(kernel::ProcessViews().size(), 1u);
  EXPECT_TRUE(platform::videoport::Violations().empty()) << "locked pages outlived their process";
  // The exit dropped these entries along with the memory, so their old descriptors are refused
  // like a second free.
  for (const auto& d : firsts) EXPECT_EQ(FreeBuffer(d), kRefused);
  // The second process's buffer is still held and can be freed from outside that process, leaving
  // just the driver's block.
  EXPECT_EQ(FreeBuffer(kept), NO_ERROR);
  EXPECT_EQ(Blocks(), 1u);
}

}  // namespace
