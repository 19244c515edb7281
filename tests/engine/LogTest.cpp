// The log console with no sink: standard error, each line saying it is the program's.

#include <gtest/gtest.h>

#include "platform/engine/Log.h"

namespace tp {
namespace {

TEST(LogConsole, WithNoSinkEachLineGoesToStandardErrorWithTheProgramsName) {
    ::testing::internal::CaptureStderr();
    Log::Error("the clip is missing");
    Log::Warning("no ad manager is live");
    Log::Info("ready");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "tapeplay: error: the clip is missing\n"
              "tapeplay: warn: no ad manager is live\n"
              "tapeplay: info: ready\n");
}

}  // namespace
}  // namespace tp
