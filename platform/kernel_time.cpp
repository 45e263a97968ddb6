// Simulated time: delays and the performance counter advance one clock, and nothing waits.
#include <atomic>

#include "kernel.h"

namespace {

// System time at boot, in 100-ns units since 1601 (a date in 1997): absolute delays compare
// against it plus the simulated time since boot.
constexpr int64_t kBootSystemTime = 125'000'000'000'000'000;

std::atomic<int64_t> g_time{0};  // since boot
std::atomic<uint64_t> g_delays{0};

}  // namespace

NTSTATUS APIENTRY KeDelayExecutionThread(KPROCESSOR_MODE, BOOLEAN, LARGE_INTEGER* interval) {
  ++g_delays;
  if (interval == nullptr) return STATUS_SUCCESS;
  // A relative wait passes its length; an absolute time passes up to that time (one in the
  // past returns at once, having only yielded).
  const int64_t q = interval->QuadPart;
  const int64_t now = kBootSystemTime + g_time.load();
  if (q < 0) {
    g_time += -q;
  } else if (q > now) {
    g_time += q - now;
  }
  return STATUS_SUCCESS;
}

LARGE_INTEGER APIENTRY KeQueryPerformanceCounter(LARGE_INTEGER* frequency) {
  if (frequency != nullptr) frequency->QuadPart = platform::kernel::kPerformanceFrequency;
  return LARGE_INTEGER{g_time.load()};
}

namespace platform::kernel {

int64_t SimulatedTime() { return g_time.load(); }

void AdvanceSimulatedTime(int64_t ticks) {
  if (ticks > 0) g_time += ticks;
}

uint64_t DelayCallCount() { return g_delays.load(); }

void ResetSimulatedTime() {
  g_time = 0;
  g_delays = 0;
}

}  // namespace platform::kernel
