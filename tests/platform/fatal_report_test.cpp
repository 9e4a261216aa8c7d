// The shared report module speaks in the voice it is given: tag, prefix,
// exit status and the part of the file name it shows.
#include "platform/report/fatal_report.h"

#include <string>

#include <gtest/gtest.h>

namespace {

constexpr report::Voice kAnchored{"TestTag", "=== [ERROR] %s, %d: ", 3, "lib/src/"};
constexpr report::Voice kAsGiven{"OtherTag", "<%s|%d> ", -1, nullptr};

TEST(ReportTest, ErrorWritesThreeLinesAndGoesOn) {
  struct Case {
    const report::Voice& voice;
    const char* file;
    std::string log;
  };
  const Case cases[] = {
      // The last occurrence of the anchor starts the name.
      {kAnchored, "/build/lib/src/x/lib/src/a.cpp",
       "I/TestTag: === [ERROR] lib/src/a.cpp, 7: \n"
       "I/TestTag: bad 2\nI/TestTag: \n"},
      {kAnchored, "elsewhere/a.cpp",
       "I/TestTag: === [ERROR] elsewhere/a.cpp, 7: \n"
       "I/TestTag: bad 2\nI/TestTag: \n"},
      {kAsGiven, "/build/lib/src/a.cpp",
       "I/OtherTag: </build/lib/src/a.cpp|7> \n"
       "I/OtherTag: bad 2\nI/OtherTag: \n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    testing::internal::CaptureStderr();
    report::error(c.voice, c.file, 7, "bad %d", 2);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), c.log);
  }
}

TEST(ReportDeathTest, FatalEndsWithTheVoicesStatus) {
  EXPECT_EXIT(report::fatal(kAnchored, "a/lib/src/b.cpp", 9, "gone %s", "now"),
              testing::ExitedWithCode(3),
              "I/TestTag: === \\[ERROR\\] lib/src/b.cpp, 9: \n"
              "I/TestTag: gone now\nI/TestTag: \n");
  EXPECT_EXIT(report::fatal(kAsGiven, "f", 1, "x"), testing::ExitedWithCode(255), "<f\\|1>");
}

TEST(ReportDeathTest, AssertionNamesFileLineFunctionAndExpression) {
  EXPECT_DEATH(report::assert_fail(kAnchored, "n > 0", "/b/lib/src/c.cpp", 12, "int f(int)"),
               "lib/src/c.cpp:12: int f\\(int\\): Assertion `n > 0' failed");
}

}  // namespace
