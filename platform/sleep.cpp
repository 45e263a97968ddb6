// Sleep: a counted yield. The stand-in world has no timers to wait for, so a long sleep
// would only slow the tests down.
#include <sched.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "kernel32.h"

namespace {

std::atomic<uint32_t> sleepCalls{0};

}  // namespace

PLATFORM_API void WINAPI Sleep(DWORD milliseconds) {
  sleepCalls.fetch_add(1);
  if (milliseconds == 0)
    sched_yield();
  else
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

namespace platform {

uint32_t SleepCalls() { return sleepCalls.load(); }

void ResetSleepCalls() { sleepCalls.store(0); }

}  // namespace platform
