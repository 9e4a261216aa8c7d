// The file utilities of the boundary: readability check, first line of a
// text file, the bytes of an image file, and the results file of the test
// tools. Files are read only when they are regular files (opened without
// blocking, so a FIFO without a writer or a device cannot stall a caller).
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace BrevantUtilsV2 {

// The longest first line readFirstLine gives, in bytes ("\n" excluded).
constexpr std::size_t kMaxFirstLineBytes = 64 * 1024;

// True when path is a regular file that opens for reading.
bool canOpenForReading(const std::string& path);

// The bytes of the file up to its first "\n" (excluded); false when the file
// is not a regular file that opens for reading, or when its first line is
// longer than kMaxFirstLineBytes.
bool readFirstLine(const std::string& path, std::string& line);

// Every byte of a regular file; false when it is not one, cannot be opened
// or is too large to hold.
bool readWholeFile(const std::string& path, std::vector<unsigned char>& bytes);

// "/sdcard/brevant_test_v3/results/<id>.txt".
std::string resultsFilePath(int id);

// The eight lines of a results file. A CR or LF inside a text value becomes a
// space, so every value stays on its own line.
std::string formatResults(const std::vector<int>& tags, bool useOcr, bool useVlm, float time,
                          const std::string& title, const std::string& labelL1,
                          const std::string& labelL2, const std::string& labelL3);

// Replaces path with a new regular file holding text: the text goes to a new
// file in the same folder, which is then renamed over path, so whatever stood
// at path (a symlink, a FIFO, a hard link) is replaced and never written
// through. Nothing happens when the folder cannot take the file; an old file
// at path then stays as it was.
void writeTextFile(const std::string& path, const std::string& text);

}  // namespace BrevantUtilsV2
