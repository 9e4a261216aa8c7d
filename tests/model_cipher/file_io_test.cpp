/*
 * Exercises ReadFileList, read_bin_file and ReadFolder on files made in a TempDir, looking at
 * returned data, stdout text and what the caller's vector held before.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "model_cipher.h"
#include "temp_dir.h"

namespace {

using testing::internal::CaptureStdout;
using testing::internal::GetCapturedStdout;
using Pairs = std::vector<std::pair<std::string, std::string>>;

TEST(ReadFileList, SplitsEachLineAtItsLastTab) {
  TempDir dir;
  const std::string p = dir.write("list.txt", "a\tb\tc\nwhole\n\nx\ty\r\nlast\tline");
  // Seeded with one pair to show that reading adds to the vector; the last line counts even
  // without a newline at its end.
  Pairs pairs{{"kept", "kept"}};
  model_cipher::ReadFileList(p, pairs);
  EXPECT_EQ(pairs, (Pairs{{"kept", "kept"},
                          {"a\tb", "c"},
                          {"whole", "whole"},
                          {"", ""},
                          {"x", "y\r"},
                          {"last", "line"}}));

  Pairs none;
  CaptureStdout();
  model_cipher::ReadFileList(dir / "missing", none);
  EXPECT_EQ(GetCapturedStdout(), "");
  EXPECT_TRUE(none.empty());
}

TEST(ReadBinFile, ReadsWholeFilesAndRefusesWhatIsNotOne) {
  TempDir dir;
  const std::string data("\0\x01\xff tail", 7);
  // Old content is replaced, also by an empty file, which is a success with no bytes.
  std::vector<unsigned char> bytes{1, 2};
  ASSERT_TRUE(model_cipher::read_bin_file(dir.write("f.bin", data), bytes));
  EXPECT_EQ(bytes, bytes_of(data));
  ASSERT_TRUE(model_cipher::read_bin_file(dir.write("empty", ""), bytes));
  EXPECT_TRUE(bytes.empty());

  // A path that exists but is a folder is refused with the same message as a missing one.
  for (const std::string& p : {dir / "missing", dir.mkdir("folder")}) {
    CaptureStdout();
    EXPECT_FALSE(model_cipher::read_bin_file(p, bytes));
    EXPECT_EQ(GetCapturedStdout(), "open " + p + " failed.\n");
  }
}

TEST(ReadFolder, ListsEntriesOfFourOrMoreBytesWithTheFolderPrefix) {
  TempDir dir;
  dir.write("src/abc", "");
  dir.write("src/abcd", "");
  dir.mkdir("src/subfolder");
  for (const std::string& folder : {dir / "src", dir / "src/"}) {
    std::vector<std::string> paths{"earlier"};
    model_cipher::ReadFolder(folder, paths);
    // Sorting from the second element makes the comparison independent of directory order and
    // leaves "earlier" in front.
    std::sort(paths.begin() + 1, paths.end());
    EXPECT_EQ(paths,
              (std::vector<std::string>{"earlier", dir / "src/abcd", dir / "src/subfolder"}));
  }
}

}  // namespace
