#include "jni/file_utils.h"

#include <charconv>
#include <cstdio>
#include <memory>

namespace BrevantUtilsV2 {
namespace {

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

}  // namespace

bool canOpenForReading(const std::string& path) {
  return File(std::fopen(path.c_str(), "rb")) != nullptr;
}

bool readFirstLine(const std::string& path, std::string& line) {
  File f(std::fopen(path.c_str(), "rb"));
  if (!f) return false;
  line.clear();
  for (int c; (c = std::fgetc(f.get())) != EOF && c != '\n';) line.push_back(static_cast<char>(c));
  return true;
}

std::string resultsFilePath(int id) {
  return "/sdcard/brevant_test_v3/results/" + std::to_string(id) + ".txt";
}

std::string formatResults(const std::vector<int>& tags, bool useOcr, bool useVlm, float time,
                          const std::string& title, const std::string& labelL1,
                          const std::string& labelL2, const std::string& labelL3) {
  std::string out;
  for (int tag : tags) out += std::to_string(tag) + ",";
  out += "\nuse_ocr:";
  out += useOcr ? "1" : "0";
  out += "\nuse_vlm:";
  out += useVlm ? "1" : "0";
  // Fixed notation, six decimals, independent of the process locale.
  char buf[64];
  const auto res =
      std::to_chars(buf, buf + sizeof buf, static_cast<double>(time), std::chars_format::fixed, 6);
  out += "\ntime:";
  out.append(buf, res.ptr);
  out += "\ntitle:" + title;
  out += "\nlabel_l1:" + labelL1;
  out += "\nlabel_l2:" + labelL2;
  out += "\nlabel_l3:" + labelL3;
  out += "\n";
  return out;
}

void writeTextFile(const std::string& path, const std::string& text) {
  File f(std::fopen(path.c_str(), "wb"));
  if (!f) return;
  std::fwrite(text.data(), 1, text.size(), f.get());
}

}  // namespace BrevantUtilsV2
