#include "jni/file_utils.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace BrevantUtilsV2 {
namespace {

class FileUtilsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/brevant_files_XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
  }
  void TearDown() override { std::system(("rm -rf '" + dir_ + "'").c_str()); }
  std::string write(const std::string& name, const std::string& bytes) {
    const std::string path = dir_ + "/" + name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }
  std::string dir_;
};

TEST_F(FileUtilsTest, FirstLine) {
  struct Case {
    const char* bytes;
    const char* line;
  };
  for (const Case& c : {Case{"", ""}, Case{"abc", "abc"}, Case{"标题\nsecond\n", "标题"},
                        Case{"crlf\r\nnext", "crlf\r"}, Case{"\nafter", ""}}) {
    std::string line = "stale";
    ASSERT_TRUE(readFirstLine(write("f.txt", c.bytes), line));
    EXPECT_EQ(line, c.line);
  }
  std::string line = "kept";
  EXPECT_FALSE(readFirstLine(dir_ + "/missing.txt", line));
  EXPECT_EQ(line, "kept");
}

TEST_F(FileUtilsTest, Readability) {
  EXPECT_TRUE(canOpenForReading(write("r.txt", "x")));
  EXPECT_FALSE(canOpenForReading(dir_ + "/missing.txt"));
}

TEST(ResultsFileTest, EightLines) {
  EXPECT_EQ(formatResults({3, 17}, true, false, 12.5f, "劳动合同", "合同", "劳动合同", "unknown"),
            "3,17,\nuse_ocr:1\nuse_vlm:0\ntime:12.500000\ntitle:劳动合同\nlabel_l1:合同\n"
            "label_l2:劳动合同\nlabel_l3:unknown\n");
  EXPECT_EQ(formatResults({}, false, true, 0.25f, "", "a", "b", "c"),
            "\nuse_ocr:0\nuse_vlm:1\ntime:0.250000\ntitle:\nlabel_l1:a\nlabel_l2:b\nlabel_l3:c\n");
  EXPECT_NE(formatResults({-1}, false, false, 3e38f, "", "", "", "").find("-1,\n"),
            std::string::npos);
}

TEST(ResultsFileTest, PathCarriesTheId) {
  EXPECT_EQ(resultsFilePath(42), "/sdcard/brevant_test_v3/results/42.txt");
  EXPECT_EQ(resultsFilePath(-7), "/sdcard/brevant_test_v3/results/-7.txt");
}

TEST_F(FileUtilsTest, WriteCreatesOrTruncates) {
  const std::string path = write("out.txt", "a much longer old content");
  writeTextFile(path, "new\n");
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  EXPECT_EQ(ss.str(), "new\n");
  writeTextFile(dir_ + "/no/such/folder/x.txt", "ignored");  // nothing happens
}

}  // namespace
}  // namespace BrevantUtilsV2
