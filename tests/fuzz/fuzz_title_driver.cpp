// The whole title road on arbitrary bytes: both passes, with arbitrary page
// facts and a ranking of any length. No crash and no hang.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "rules/title/title_driver.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 8) return 0;
  const uint8_t flags = data[0];
  const size_t rankCount = data[1] % 4;
  float pageArea = 0.0f;
  std::memcpy(&pageArea, data + 2, sizeof(pageArea));
  ClassifierEngineV2::ClassifierOutput record;
  record.needVLM = flags & 1;
  record.hasHandwritten = flags & 2;
  record.hasTable = flags & 4;
  record.hasFormula = flags & 8;
  record.isEnglish = flags & 16;
  record.numHandwritten = data[6];
  record.handwrittenArea = static_cast<float>(data[7]) * 1000.0f;
  record.langScore = static_cast<float>(data[6]) / 255.0f;
  for (size_t i = 0; i < rankCount; ++i) {
    record.mainRanking.emplace_back(static_cast<int32_t>(data[7]) - 1, 0.5f);
  }
  const std::string title(reinterpret_cast<const char*>(data) + 8, size - 8);
  ClassifierEngineV2::workingV3(record, title, pageArea);
  return 0;
}
