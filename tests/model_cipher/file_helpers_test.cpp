/*
 * Checks the file helpers of model_cipher against real files in a TempDir: reading a list of
 * pairs, reading a binary file and listing a folder. Failures are judged by the return value,
 * where there is one, by the text on stdout and by what is left in the caller's vector.
 * FailingReaddir makes a listing break off at a chosen entry.
 */
#include <sys/types.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "model_cipher/src/model_cipher.h"
#include "tests/model_cipher/failing_readdir.h"
#include "tests/model_cipher/temp_dir.h"

namespace {

using testing::internal::CaptureStdout;
using testing::internal::GetCapturedStdout;
using Pairs = std::vector<std::pair<std::string, std::string>>;

TEST(ReadFileList, SplitsEachLineAtItsLastTab) {
  TempDir dir;
  const std::string p = dir.write("list.txt", "a\tb\tc\nwhole\n\nx\ty\r\nlast\tline");
  // The pair already there must survive, since the function appends. A line without a TAB gives
  // its text twice, an empty line gives two empty strings, and the CR of a CRLF ending stays in
  // the second part.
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
  // A missing list is passed over silently: no message and no pairs.
  model_cipher::ReadFileList(dir / "missing", none);
  EXPECT_EQ(GetCapturedStdout(), "");
  EXPECT_TRUE(none.empty());
}

TEST(ReadBinFile, ReadsWholeFilesAndRefusesWhatIsNotOne) {
  TempDir dir;
  // The explicit length keeps the leading NUL, where a plain C string would end.
  const std::string data("\0\x01\xff tail", 7);
  std::vector<unsigned char> bytes{1, 2};
  ASSERT_TRUE(model_cipher::read_bin_file(dir.write("f.bin", data), bytes));
  EXPECT_EQ(bytes, bytes_of(data));
  ASSERT_TRUE(model_cipher::read_bin_file(dir.write("empty", ""), bytes));
  EXPECT_TRUE(bytes.empty());

  for (const std::string& p : {dir / "missing", dir.mkdir("folder")}) {
    CaptureStdout();
    EXPECT_FALSE(model_cipher::read_bin_file(p, bytes));
    EXPECT_EQ(GetCapturedStdout(), "open " + p + " failed.\n");
  }
}

// Where size_t has 32 bits, a file of 4 GiB or more (sparse here) cannot be
// held and is refused rather than read cut short.
TEST(ReadBinFile, RefusesAFileLargerThanMemorySizes) {
  if (static_cast<std::uintmax_t>(std::numeric_limits<off_t>::max()) <=
      std::numeric_limits<std::size_t>::max()) {
    GTEST_SKIP() << "size_t holds every file size here";
  }
  TempDir dir;
  const std::string p = dir.write("large.bin", "");
  // With a 32-bit size_t this is 4294967296, which would turn into 0 if narrowed to size_t.
  const off_t too_large = static_cast<off_t>(std::numeric_limits<std::size_t>::max()) + 1;
  if (::truncate(p.c_str(), too_large) != 0) GTEST_SKIP() << "no sparse file of 4 GiB here";
  std::vector<unsigned char> bytes{1};
  CaptureStdout();
  EXPECT_FALSE(model_cipher::read_bin_file(p, bytes));
  EXPECT_EQ(GetCapturedStdout(), "open " + p + " failed.\n");
}

TEST(ReadFolder, ListsEntriesOfFourOrMoreBytesWithTheFolderPrefix) {
  TempDir dir;
  dir.write("src/abc", "");
  dir.write("src/abcd", "");
  dir.mkdir("src/subfolder");
  // The trailing slash must not be doubled in the listed paths.
  for (const std::string& folder : {dir / "src", dir / "src/"}) {
    std::vector<std::string> paths{"earlier"};
    model_cipher::ReadFolder(folder, paths);
    // readdir promises no order, so the new paths are sorted; the first element stays out of it to
    // show that it was kept.
    std::sort(paths.begin() + 1, paths.end());
    EXPECT_EQ(paths,
              (std::vector<std::string>{"earlier", dir / "src/abcd", dir / "src/subfolder"}));
  }
}

// readdir gives NULL at the end and on a failed read alike; a failure, before
// the first entry or part way, is reported and lists nothing.
TEST(ReadFolder, AFailedReadIsAnErrorNotTheEnd) {
  TempDir dir;
  dir.write("src/abcd.bin", "a");
  dir.write("src/efgh.bin", "e");
  // The folder has four entries, counting "." and "..", so after three of them at least one file
  // has been seen and must still not be reported.
  for (int entries : {0, 3}) {
    for (int error : {EOVERFLOW, EIO}) {
      std::vector<std::string> paths{"earlier"};
      CaptureStdout();
      {
        const FailingReaddir failing(entries, error);
        model_cipher::ReadFolder(dir / "src", paths);
      }
      EXPECT_EQ(GetCapturedStdout(), "read " + (dir / "src") + " failed.\n") << entries;
      EXPECT_EQ(paths, std::vector<std::string>{"earlier"}) << entries;
    }
  }
  // The same folder, read to its end.
  std::vector<std::string> paths;
  // With the FailingReaddir gone, the listing succeeds, so the failures above came from readdir
  // and not from the folder.
  model_cipher::ReadFolder(dir / "src", paths);
  EXPECT_EQ(paths.size(), 2u);
}

}  // namespace
