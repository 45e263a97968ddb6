// The client-driver loader: DllInitialize order, refused attaches, harness threads and the
// Drv exports, on a tiny driver library built beside this test.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "gl_loader.h"
#include "kernel32.h"

namespace {

using ::testing::HasSubstr;

// The driver library writes each DllInitialize call to the variable FAKE_ICD_LOG and reads
// FAKE_ICD_REFUSE for the call it should refuse. Environment variables belong to the whole
// process, so both are removed before each test or one test's log would run into the next.
class GlLoaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetEnvironmentVariableA("FAKE_ICD_LOG", nullptr);
    SetEnvironmentVariableA("FAKE_ICD_REFUSE", nullptr);
  }

  static std::string Log() {
    char log[512] = "";
    // A value that fits returns its length, which is below the buffer size; a longer one returns
    // the size it needs. An absent variable returns 0 and leaves the empty string in place.
    return GetEnvironmentVariableA("FAKE_ICD_LOG", log, sizeof log) < sizeof log ? log : "overflow";
  }
  // A process attach (reason 1) on thread 7 reads "1@7;".
  static std::string Entry(DWORD reason, DWORD thread) {
    return std::to_string(reason) + "@" + std::to_string(thread) + ";";
  }

  std::string error;
};

TEST_F(GlLoaderTest, ProcessAndThreadCallsComeInOrderOnTheRightThreads) {
  const DWORD me = GetCurrentThreadId();
  auto driver = platform::GlDriver::Load(FAKE_ICD_PATH, &error);
  ASSERT_NE(driver, nullptr) << error;
  EXPECT_EQ(Log(), Entry(DLL_PROCESS_ATTACH, me));

  DWORD bodyThread = 0;
  std::string logInBody;
  EXPECT_TRUE(driver->RunOnThread([&] {
    bodyThread = GetCurrentThreadId();
    logInBody = Log();
  }));
  ASSERT_NE(bodyThread, me);
  // The log is copied inside the body, which shows that the thread attach came before the body and
  // the detach had not happened yet.
  EXPECT_EQ(logInBody, Entry(DLL_PROCESS_ATTACH, me) + Entry(DLL_THREAD_ATTACH, bodyThread));

  driver.reset();
  EXPECT_EQ(Log(), Entry(DLL_PROCESS_ATTACH, me) + Entry(DLL_THREAD_ATTACH, bodyThread) +
                       Entry(DLL_THREAD_DETACH, bodyThread) + Entry(DLL_PROCESS_DETACH, me));
}

TEST_F(GlLoaderTest, RefusedProcessAttachFailsTheLoadAfterTheDetach) {
  SetEnvironmentVariableA("FAKE_ICD_REFUSE", "1");
  EXPECT_EQ(platform::GlDriver::Load(FAKE_ICD_PATH, &error), nullptr);
  EXPECT_THAT(error, HasSubstr("refused"));
  const DWORD me = GetCurrentThreadId();
  // The detach follows even though the attach was refused.
  EXPECT_EQ(Log(), Entry(DLL_PROCESS_ATTACH, me) + Entry(DLL_PROCESS_DETACH, me));
}

TEST_F(GlLoaderTest, RefusedThreadAttachStillRunsTheBodyAndTheDetach) {
  auto driver = platform::GlDriver::Load(FAKE_ICD_PATH, &error);
  ASSERT_NE(driver, nullptr) << error;
  // Set only after loading, so the process attach succeeds and just the thread attach (reason 2)
  // is refused.
  SetEnvironmentVariableA("FAKE_ICD_REFUSE", "2");
  DWORD bodyThread = 0;
  EXPECT_FALSE(driver->RunOnThread([&] { bodyThread = GetCurrentThreadId(); }));
  ASSERT_NE(bodyThread, 0u);
  // The driver is still loaded here, so the detach comes from the end of the thread and not from
  // unloading.
  EXPECT_THAT(Log(), HasSubstr(Entry(DLL_THREAD_ATTACH, bodyThread) +
                               Entry(DLL_THREAD_DETACH, bodyThread)));
}

TEST_F(GlLoaderTest, LibrariesThatAreNotDriversDoNotLoad) {
  EXPECT_EQ(platform::GlDriver::Load("/nonexistent/libnothing.so", &error), nullptr);
  EXPECT_THAT(error, HasSubstr("libnothing"));
  // This library does load, so the failure is about the missing entry point.
  EXPECT_EQ(platform::GlDriver::Load(PLATFORM_LIBRARY_PATH, &error), nullptr);
  EXPECT_THAT(error, HasSubstr("no DllInitialize"));
}

TEST_F(GlLoaderTest, PresentExportsResolveAndMissingOnesAreNull) {
  auto driver = platform::GlDriver::Load(FAKE_ICD_PATH, &error);
  ASSERT_NE(driver, nullptr) << error;
  const platform::DrvExports& drv = driver->drv();
  ASSERT_NE(drv.DrvValidateVersion, nullptr);
  EXPECT_TRUE(drv.DrvValidateVersion(2));
  EXPECT_FALSE(drv.DrvValidateVersion(1));
  // Exports the library lacks stay null without failing the load, so callers must check an entry
  // before using it.
  EXPECT_EQ(drv.DrvCreateContext, nullptr);
  EXPECT_EQ(drv.DrvSwapLayerBuffers, nullptr);
  EXPECT_NE(driver->Symbol("DllInitialize"), nullptr);
  EXPECT_EQ(driver->Symbol("NoSuchExport"), nullptr);
}

}  // namespace
