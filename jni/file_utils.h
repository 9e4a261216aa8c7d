// The file utilities of the boundary: readability check, first line of a
// text file, and the results file of the test tools.
#pragma once

#include <string>
#include <vector>

namespace BrevantUtilsV2 {

// True when path opens for reading.
bool canOpenForReading(const std::string& path);

// The bytes of the file up to its first "\n" (excluded); false when the file
// cannot be opened.
bool readFirstLine(const std::string& path, std::string& line);

// "/sdcard/brevant_test_v3/results/<id>.txt".
std::string resultsFilePath(int id);

// The eight lines of a results file.
std::string formatResults(const std::vector<int>& tags, bool useOcr, bool useVlm, float time,
                          const std::string& title, const std::string& labelL1,
                          const std::string& labelL2, const std::string& labelL3);

// Creates or truncates path and writes text; nothing happens when the file
// cannot be opened.
void writeTextFile(const std::string& path, const std::string& text);

}  // namespace BrevantUtilsV2
