// Per-thread words, environment variables, Sleep and the floating-point control.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <latch>
#include <string>
#include <thread>

#include "fp_control.h"
#include "kernel32.h"

namespace {

// Pointer size decides how arguments and proc tables are laid out, so a build for 64-bit fails
// here first.
TEST(Target, PointersAreFourBytes) { EXPECT_EQ(sizeof(void*), 4u); }

// The variable is set to the value when it is not null.
struct EnvCase {
  const char* value;
  // The size told to the function, not the size of the real buffer, which is 256 bytes in each
  // case.
  DWORD size;
  DWORD result;
  // False means that the buffer must keep its first marker byte.
  bool filled;
};

TEST(Environment, ReturnsFollowTheWin32Rules) {
  const EnvCase cases[] = {
      {"12.5", 200, 4, true},   // fits: the length without the NUL
      {"12.5", 5, 4, true},     // just fits with the NUL
      {"12.5", 4, 5, false},    // does not fit: the size it needs, buffer untouched
      {"12.5", 0, 5, false},
      {"", 1, 0, true},         // present but empty
  };
  for (const EnvCase& c : cases) {
    SCOPED_TRACE(std::string(c.value) + " in " + std::to_string(c.size));
    ASSERT_TRUE(SetEnvironmentVariableA("TARVEL_TEST_VAR", c.value));
    char buffer[256];
    // The marker makes any write visible, including a lone NUL for the empty value.
    std::memset(buffer, '#', sizeof buffer);
    SetLastError(0);
    EXPECT_EQ(GetEnvironmentVariableA("TARVEL_TEST_VAR", buffer, c.size), c.result);
    // A result of 0 is ambiguous: the empty value and an absent variable both give it. Only the
    // last error separates them, so it must stay untouched when the variable exists.
    EXPECT_EQ(GetLastError(), 0u);
    if (c.filled)
      EXPECT_STREQ(buffer, c.value);
    else
      EXPECT_EQ(buffer[0], '#');
  }
}

TEST(Environment, AbsentVariableGivesZeroAndNotFound) {
  ASSERT_TRUE(SetEnvironmentVariableA("TARVEL_TEST_VAR", "1"));
  // A null value removes the variable.
  ASSERT_TRUE(SetEnvironmentVariableA("TARVEL_TEST_VAR", nullptr));
  char buffer[8] = "#";
  SetLastError(0);
  EXPECT_EQ(GetEnvironmentVariableA("TARVEL_TEST_VAR", buffer, sizeof buffer), 0u);
  EXPECT_EQ(GetLastError(), ERROR_ENVVAR_NOT_FOUND);
  EXPECT_EQ(buffer[0], '#');
}

TEST(Environment, MalformedNamesAreRefused) {
  // An equals sign separates name from value in the environment, so a name cannot contain one.
  for (const char* name : {"A=B", "", static_cast<const char*>(nullptr)}) {
    SetLastError(0);
    EXPECT_FALSE(SetEnvironmentVariableA(name, "1"));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  }
}

TEST(ThreadWords, SlotLastErrorAndIdBelongToOneThread) {
  int mine = 0, theirs = 0;
  platform::SetGlClientSlot(&mine);
  SetLastError(ERROR_INVALID_HANDLE);
  const DWORD myId = GetCurrentThreadId();

  // Neither thread reads its words again until both have written theirs, so storage shared between
  // threads would show the other thread's values.
  std::latch bothSet(2);
  // The starting values are ones the thread must not see, so an assignment that never happened
  // fails the checks.
  void* seenSlot = &mine;
  DWORD seenError = 1, seenId = 0, laterError = 0;
  void* laterSlot = nullptr;
  std::thread other([&] {
    seenSlot = platform::GetGlClientSlot();
    seenError = GetLastError();
    seenId = GetCurrentThreadId();
    platform::SetGlClientSlot(&theirs);
    SetLastError(ERROR_PROC_NOT_FOUND);
    bothSet.arrive_and_wait();
    laterSlot = platform::GetGlClientSlot();
    laterError = GetLastError();
  });
  bothSet.arrive_and_wait();
  other.join();

  EXPECT_EQ(seenSlot, nullptr);  // a new thread starts with an empty slot
  EXPECT_EQ(seenError, ERROR_SUCCESS);
  EXPECT_EQ(laterSlot, &theirs);
  EXPECT_EQ(laterError, ERROR_PROC_NOT_FOUND);
  EXPECT_EQ(platform::GetGlClientSlot(), &mine);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
  EXPECT_NE(myId, 0u);
  EXPECT_NE(seenId, 0u);
  EXPECT_NE(seenId, myId);
  EXPECT_EQ(GetCurrentThreadId(), myId);
}

TEST(Sleep, EveryCallIsCounted) {
  // The counter carries over between tests, so it has to start from zero here.
  platform::ResetSleepCalls();
  Sleep(0);
  Sleep(0);
  Sleep(5);
  EXPECT_EQ(platform::SleepCalls(), 3u);
}

// The control words stay with the thread after a test ends, so they are saved and restored;
// otherwise later tests could run with unmasked exceptions or reduced precision.
class FpControlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    x87 = platform::GetX87ControlWord();
    mxcsr = platform::GetMxcsr();
  }
  void TearDown() override {
    platform::SetX87ControlWord(x87);
    platform::SetMxcsr(mxcsr);
  }
  uint16_t x87 = 0;
  uint32_t mxcsr = 0;
};

TEST_F(FpControlTest, MaskingCoversEveryExceptionAndKeepsTheRest) {
  // Clearing the mask bits enables traps, so no floating-point work may happen until they are
  // masked again.
  platform::SetX87ControlWord(static_cast<uint16_t>(x87 & ~platform::kX87ExceptionMask));
  platform::SetMxcsr(mxcsr & ~platform::kMxcsrExceptionMask);
  platform::MaskFloatingPointExceptions();
  EXPECT_EQ(platform::GetX87ControlWord(), x87 | platform::kX87ExceptionMask);
  // The low six bits of MXCSR are sticky status flags that arithmetic may set at any time, so they
  // are left out of the comparison.
  EXPECT_EQ(platform::GetMxcsr() & ~0x3Fu, (mxcsr | platform::kMxcsrExceptionMask) & ~0x3Fu);
  // volatile keeps the division from being folded at compile time; with the zero-divide exception
  // unmasked it would trap instead of giving infinity.
  volatile float zero = 0.0f;
  EXPECT_TRUE(std::isinf(1.0f / zero));
}

TEST_F(FpControlTest, PrecisionChangesOnlyThePrecisionField) {
  for (auto precision : {platform::X87Precision::Single, platform::X87Precision::Double,
                         platform::X87Precision::Extended}) {
    platform::SetX87Precision(precision);
    const uint16_t word = platform::GetX87ControlWord();
    // The enumerators already hold the field's bits in place, so they compare without shifting.
    EXPECT_EQ(word & platform::kX87PrecisionMask, static_cast<uint16_t>(precision));
    // The rest is compared with the word saved in SetUp, so a change left behind by an earlier
    // round would also be caught.
    EXPECT_EQ(word & ~platform::kX87PrecisionMask, x87 & ~platform::kX87PrecisionMask);
  }
}

}  // namespace
