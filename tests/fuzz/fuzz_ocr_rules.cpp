// Arbitrary bytes as OCR lines, with an arbitrary ranking (filler and
// out-of-range indices, any score), through the OCR-text driver: no crash, no
// hang, counts that agree with the separate cleaning steps, a cleaning that
// agrees with the two regular expressions and the mark list it stands for, and
// only the tags the rules can write.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <regex>
#include <string>
#include <vector>

#include "rules/ocr/ocr_driver.h"
#include "rules/ocr/ocr_text.h"
#include "rules/text/text_utils.h"

namespace {

const std::vector<std::string> kNames = {
    "合同",   "发票",   "试卷作业", "海外习题",   "货运单据", "护照",     "身份证", "银行卡",
    "驾驶证", "行驶证", "社保卡",   "房产证",     "户口本",   "毕业证",   "学位证", "学生证",
    "结婚证", "离婚证", "名片",     "四六级证书", "其他",     "其他证书",
};

// The cleaning as its definition states it: "\d+" and the punctuation class
// deleted by std::regex, then the characters that are no extra mark.
std::string referenceCleaning(const std::string& text) {
  static const std::regex digits("\\d+");
  static const std::regex punctuation("[ ,./;'(){}+-=`<>?:\"|_~!@#$%^&*]");
  const std::string stripped =
      std::regex_replace(std::regex_replace(text, digits, ""), punctuation, "");
  std::vector<std::string> chars;
  ClassifierEngineV2::split_utf8_string(stripped, chars);
  std::string cleaned;
  for (const std::string& c : chars) {
    if (!ClassifierEngineV2::isExtraPunctuations(c)) cleaned += c;
  }
  return cleaned;
}

bool possibleTag(int id) {
  return id == -1 || id == 99 ||
         (id >= 0 && id <= 24 && id != 2 && id != 3 && id != 5 && id != 20 && id != 21);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider in(data, size);
  ClassifierEngineV2::ClassifierOutput r;
  r.tagID = 99;
  r.tagName = "before";
  r.tagScore = in.ConsumeFloatingPoint<float>();
  const int entries = in.ConsumeIntegralInRange<int>(0, 4);
  for (int k = 0; k < entries; ++k) {
    const int32_t index =
        in.ConsumeIntegralInRange<int32_t>(-2, static_cast<int32_t>(kNames.size()) + 1);
    const float score =
        in.ConsumeBool() ? in.ConsumeProbability<float>() : in.ConsumeFloatingPoint<float>();
    r.mainRanking.emplace_back(index, score);
  }
  std::vector<ClassifierEngineV2::OCRLine> lines;
  std::string joined;
  while (in.remaining_bytes() > 0 && lines.size() < 64) {
    lines.push_back({in.ConsumeRandomLengthString(256)});
    joined += lines.back().text;
  }
  ClassifierEngineV2::workingV2(lines, r, kNames);
  if (lines.empty()) {
    if (r.tagID != 99 || r.numChineseChars != 0 || r.numEnglishChars != 0) std::abort();
    return 0;
  }
  std::string cleaned;
  std::vector<std::string> chars;
  ClassifierEngineV2::preprocessText(joined, cleaned, chars);
  if (r.numChineseChars != ClassifierEngineV2::countChineseCharacters(chars) ||
      r.numEnglishChars != ClassifierEngineV2::countEnglishCharacters(chars) ||
      cleaned.size() > joined.size()) {
    std::abort();
  }
  // std::regex recurses per character; keep its input short.
  if (joined.size() <= 1024 && cleaned != referenceCleaning(joined)) std::abort();
  if (!possibleTag(r.tagID) || (r.tagID == -1) != (r.tagName == "unknown")) std::abort();
  return 0;
}
