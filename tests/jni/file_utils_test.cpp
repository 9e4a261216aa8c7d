/*
 * Checks reading of first lines and whole files, the readability test, the results text with its
 * path, and the replacing write. Tests on the fixture work with real files in a new folder under
 * /tmp, which SetUp creates and TearDown deletes with its contents. They place input there through
 * write, call the function under test, then compare the returned flag, the output argument or the
 * bytes on disk. The results tests need no folder, since they only compare strings.
 */
#include "jni/file_utils.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace BrevantUtilsV2 {
namespace {

class FileUtilsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the six X in place, so this must be a writable array and not a pointer to a
    // literal.
    char tmpl[] = "/tmp/brevant_files_XXXXXX";
    // When this fails, dir_ stays empty and gtest skips the test body, but TearDown still runs.
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
  }
  void TearDown() override { std::system(("rm -rf '" + dir_ + "'").c_str()); }
  std::string write(const std::string& name, const std::string& bytes) {
    const std::string path = dir_ + "/" + name;
    // The temporary stream closes at the end of this statement, so the bytes are in the file
    // before the path is returned. An existing file is truncated, which lets loops reuse one name.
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
  // Only the line feed ends a line, so the carriage return of "crlf\r\n" stays in the result. An
  // empty file is a successful read that must clear "stale".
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

TEST_F(FileUtilsTest, FirstLineLongerThanTheLimitIsRefused) {
  // The limit counts the bytes before the line feed, not the file size: full + "\nnext" is five
  // bytes over it and still answered. One extra byte in the line itself is refused, with or
  // without a line feed after it.
  const std::string full(kMaxFirstLineBytes, 'a');
  struct Case {
    std::string bytes;
    bool answered;
  };
  for (const Case& c : {Case{full, true}, Case{full + "\nnext", true}, Case{full + "b", false},
                        Case{full + "b\n", false}}) {
    std::string line = "stale";
    EXPECT_EQ(readFirstLine(write("long.txt", c.bytes), line), c.answered) << c.bytes.size();
    EXPECT_EQ(line, c.answered ? full : "stale");
  }
}

// Only regular files are read: a folder, a FIFO without a writer (which would
// block an ordinary open for ever) and devices count as unreadable.
TEST_F(FileUtilsTest, SpecialFilesAreNotRead) {
  const std::string fifo = dir_ + "/fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // /dev/zero never reaches an end and holds no line feed, so a reader that accepted it would have
  // nothing to stop at but its own limit.
  for (const std::string& path : {dir_, fifo, std::string("/dev/zero"), std::string("/dev/null")}) {
    std::string line = "kept";
    std::vector<unsigned char> bytes{1};
    EXPECT_FALSE(canOpenForReading(path)) << path;
    EXPECT_FALSE(readFirstLine(path, line)) << path;
    EXPECT_EQ(line, "kept");
    EXPECT_FALSE(readWholeFile(path, bytes)) << path;
  }
}

TEST_F(FileUtilsTest, Readability) {
  EXPECT_TRUE(canOpenForReading(write("r.txt", "x")));
  EXPECT_TRUE(canOpenForReading(write("empty.txt", "")));
  EXPECT_FALSE(canOpenForReading(dir_ + "/missing.txt"));
}

TEST_F(FileUtilsTest, WholeFile) {
  // The explicit length of 12 is needed because the constructor without it would stop at the NUL
  // after four bytes.
  const std::string data("\x89PNG\0\r\n tail", 12);
  std::vector<unsigned char> bytes;
  ASSERT_TRUE(readWholeFile(write("b.bin", data), bytes));
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), data);
  // The vector still holds the 12 bytes of the read above, so this also proves that an empty file
  // clears old content.
  ASSERT_TRUE(readWholeFile(write("e.bin", ""), bytes));
  EXPECT_TRUE(bytes.empty());
  EXPECT_FALSE(readWholeFile(dir_ + "/missing.bin", bytes));
}

TEST(ResultsFileTest, EightLines) {
  // Every id is followed by a comma, the last one too, and an empty list still leaves its empty
  // first line.
  EXPECT_EQ(formatResults({3, 17}, true, false, 12.5f, "劳动合同", "合同", "劳动合同", "unknown"),
            "3,17,\nuse_ocr:1\nuse_vlm:0\ntime:12.500000\ntitle:劳动合同\nlabel_l1:合同\n"
            "label_l2:劳动合同\nlabel_l3:unknown\n");
  EXPECT_EQ(formatResults({}, false, true, 0.25f, "", "a", "b", "c"),
            "\nuse_ocr:0\nuse_vlm:1\ntime:0.250000\ntitle:\nlabel_l1:a\nlabel_l2:b\nlabel_l3:c\n");
  // In plain decimals 3e38 has 39 digits before the point. Only the id line is looked for, so the
  // digits themselves are not fixed here.
  EXPECT_NE(formatResults({-1}, false, false, 3e38f, "", "", "", "").find("-1,\n"),
            std::string::npos);
}

TEST(ResultsFileTest, LineBreaksInValuesBecomeSpaces) {
  // Each break character becomes a space of its own: "b\r\nc" gets two and "\r\n\r\n" four. A
  // value can therefore never add a line to the eight.
  EXPECT_EQ(formatResults({1}, false, false, 1.0f, "a\nb\r\nc", "\n", "x\ry", "\r\n\r\n"),
            "1,\nuse_ocr:0\nuse_vlm:0\ntime:1.000000\ntitle:a b  c\nlabel_l1: \nlabel_l2:x y\n"
            "label_l3:    \n");
}

TEST(ResultsFileTest, PathCarriesTheId) {
  EXPECT_EQ(resultsFilePath(42), "/sdcard/brevant_test_v3/results/42.txt");
  EXPECT_EQ(resultsFilePath(-7), "/sdcard/brevant_test_v3/results/-7.txt");
}

TEST_F(FileUtilsTest, WriteCreatesOrTruncates) {
  const std::string path = write("out.txt", "a much longer old content");
  // The new text is shorter than the old, so a write without truncation would leave a visible
  // tail.
  writeTextFile(path, "new\n");
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  EXPECT_EQ(ss.str(), "new\n");
  writeTextFile(dir_ + "/no/such/folder/x.txt", "ignored");  // nothing happens
}

std::string readAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

bool isRegularFile(const std::string& path) {
  struct stat st {};
  // lstat looks at the link itself, so a symbolic link to a regular file gives false here, as does
  // a missing path.
  return ::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Whatever stands at the path is replaced, never written through; the folder
// keeps no other file.
TEST_F(FileUtilsTest, WriteReplacesLinksAndSpecialFiles) {
  const std::string target = write("target.txt", "precious");
  const std::string linked = dir_ + "/linked.txt";
  ASSERT_EQ(::symlink(target.c_str(), linked.c_str()), 0);
  const std::string hard = dir_ + "/hard.txt";
  // A hard link shares its content with the target, so truncating it in place would destroy
  // "precious". lstat cannot show this; the check of the target after the loop does.
  ASSERT_EQ(::link(target.c_str(), hard.c_str()), 0);
  const std::string fifo = dir_ + "/fifo.txt";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const std::string dangling = dir_ + "/dangling.txt";
  // Opening this link for writing would create nowhere.txt, whose absence is checked below.
  ASSERT_EQ(::symlink((dir_ + "/nowhere.txt").c_str(), dangling.c_str()), 0);
  for (const std::string& path : {linked, hard, fifo, dangling}) {
    writeTextFile(path, "results\n");
    EXPECT_TRUE(isRegularFile(path)) << path;
    EXPECT_EQ(readAll(path), "results\n") << path;
  }
  EXPECT_EQ(readAll(target), "precious");
  EXPECT_FALSE(isRegularFile(dir_ + "/nowhere.txt"));

  // A folder in the way: nothing is written and nothing is left behind.
  const std::string folder = dir_ + "/folder.txt";
  ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
  writeTextFile(folder, "ignored");
  std::vector<std::string> names;
  DIR* d = ::opendir(dir_.c_str());
  ASSERT_NE(d, nullptr);
  while (const dirent* e = ::readdir(d)) {
    if (std::string(e->d_name) != "." && std::string(e->d_name) != "..") names.push_back(e->d_name);
  }
  ::closedir(d);
  // readdir gives names in no fixed order, so they are sorted before comparing. A leftover
  // temporary file would appear as a seventh name.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"dangling.txt", "fifo.txt", "folder.txt", "hard.txt",
                                             "linked.txt", "target.txt"}));
}

}  // namespace
}  // namespace BrevantUtilsV2
