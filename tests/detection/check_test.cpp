/*
 * Lets the fatal report and the check macro end GoogleTest child processes, then matches the exit
 * status and what they wrote to standard error.
 */
#include "detection/src/base/check.h"

#include <gtest/gtest.h>

namespace {

int checked_index(int i) {
  THALVOX_CHECK(i >= 0 && i < 4);
  return i;
}

TEST(FatalReportDeathTest, LogsThreeLinesAtInfoAndExitsMinusOne) {
  // The status is -1 cut to its low eight bits, hence 255.
  EXPECT_EXIT(Thalvox::fatal_report("src/wrap/detector.models", 180,
                                    "Missing %s, please check model archive.", "detection.mnn"),
              testing::ExitedWithCode(255),
              "I/ThalvoxJNI: ===THALVOX=== \\[ERROR\\] src/wrap/detector.models, 180: \n"
              "I/ThalvoxJNI: Missing detection.mnn, please check model archive.\n"
              "I/ThalvoxJNI: \n");
}

TEST(FatalReportDeathTest, MacroReportsTheCallersFile) {
  EXPECT_EXIT(THALVOX_FATAL("bad %d", 3), testing::ExitedWithCode(255),
              "check_test.cpp, [0-9]+: \n.*bad 3");
}

// The checks stay active whatever the build type.
TEST(CheckDeathTest, FailedCheckAbortsWithExpressionAndFunction) {
  EXPECT_EQ(checked_index(3), 3);
  // 4 is the first value past the range. The pattern looks for checked_index, so the check has to
  // sit in a function of that name.
  EXPECT_DEATH(checked_index(4),
               "check_test.cpp:[0-9]+: .*checked_index.*: Assertion `i >= 0 && i < 4' failed");
}

}  // namespace
