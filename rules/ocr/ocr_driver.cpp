#include "rules/ocr/ocr_driver.h"

#include <string>
#include <string_view>

#include "rules/ocr/ocr_rules.h"
#include "rules/ocr/ocr_text.h"

namespace ClassifierEngineV2 {

void workingV2(const std::vector<OCRLine>& lines, ClassifierOutput& record,
               const std::vector<std::string>& classNames) {
  if (lines.empty()) return;
  std::string text;
  for (const OCRLine& line : lines) text += line.text;
  // Cleans and counts in one walk; the same outcome as preprocessText followed
  // by the two counts over its character list.
  std::string cleaned;
  cleaned.reserve(text.size());
  int chinese = 0;
  int english = 0;
  walkCleanCharacters(text, [&](std::string_view c) {
    cleaned.append(c);
    chinese += isChineseCharacter(c) ? 1 : 0;
    english += isEnglishLetter(c) ? 1 : 0;
  });
  record.numChineseChars = chinese;
  record.numEnglishChars = english;
  hardProcessingV2(cleaned, record, classNames);
}

}  // namespace ClassifierEngineV2
