/*
 * Turns a result record into application tag numbers in three steps: the title adjusts flags,
 * tagID picks a document tag, and the remaining flags add content tags. The first two steps
 * rewrite flags that the last one reads, so their order matters, and the caller's record comes out
 * changed.
 */
#include "engine/tag_mapping.h"

#include <array>
#include <string_view>
#include <utility>

#include "rules/text/text_utils.h"

namespace ClassifierEngineV2 {
namespace {

constexpr std::array<std::string_view, 2> kAnswerSheet = {"答题纸", "答题卡"};
constexpr std::array<std::string_view, 1> kBusinessLicence = {"营业执照"};
constexpr std::array<std::string_view, 2> kEnglish = {"英语", "英文"};
constexpr std::array<std::string_view, 4> kEnglishStudy = {"语法", "学习材料", "笔记", "课文"};

// Internal certificate tag to application tag.
constexpr std::array<std::pair<int, int>, 15> kCertificateTags = {{
    {6, 10},
    {7, 11},
    {8, 13},
    {9, 14},
    {10, 15},
    {11, 16},
    {12, 17},
    {13, 18},
    {14, 19},
    {15, 20},
    {16, 21},
    {17, 22},
    {18, 23},
    {19, 24},
    {23, 30},
}};

constexpr int kCopyTag = 28;

// Both tests must hold and the score bound is strict: copyID 1 with a score of exactly 0.6f is not
// a copy.
bool isCopy(const ClassifierOutput& out) { return out.copyID == 1 && out.copyScore > 0.6f; }

void markSpecific(ClassifierOutput& out) {
  out.hasHandwritten = false;
  out.hasTable = false;
  out.hasFormula = false;
  out.isSpecificDoc = true;
}

}  // namespace

void insertCertificateID(ClassifierOutput& out, std::vector<int>& tags, int id) {
  tags.push_back(isCopy(out) ? kCopyTag : id);
  markSpecific(out);
}

int ParseDXTags(ClassifierOutput& out, std::vector<int>& tags) {
  const std::string_view title = out.title;
  // Has to run before the switch: for tagID 4 the cleared flag selects 7 instead of 6, and 26 is
  // not added later.
  if (hasSubstr(title, kAnswerSheet)) out.hasHandwritten = false;
  if (hasSubstr(title, kBusinessLicence) && isCopy(out)) {
    tags.push_back(kCopyTag);
    markSpecific(out);
  }

  switch (out.tagID) {
    case 0:
      tags.push_back(0);
      out.hasHandwritten = false;
      out.hasFormula = false;
      out.isSpecificDoc = true;
      break;
    case 1:
      tags.push_back(1);
      markSpecific(out);
      break;
    case 4:
      tags.push_back(out.hasHandwritten ? 6 : 7);
      out.hasTable = false;
      out.isSpecificDoc = true;
      break;
    case 24:
      tags.push_back(31);
      out.hasFormula = false;
      out.isSpecificDoc = true;
      break;
    default:
      for (const auto& [internal, app] : kCertificateTags) {
        // With tagID 6, a page that is no copy gets 10 and a copy gets 28; a tagID missing from
        // the table adds nothing here.
        if (internal == out.tagID) {
          insertCertificateID(out, tags, app);
          break;
        }
      }
      break;
  }

  if (out.hasTable) tags.push_back(8);
  if (!out.isChinese && !out.isSpecificDoc && !out.hasFormula) {
    tags.push_back(9);
  } else if (hasSubstr(title, kEnglish) && hasSubstr(title, kEnglishStudy)) {
    tags.push_back(9);
  }
  if (out.hasFormula) tags.push_back(25);
  if (out.hasHandwritten) tags.push_back(26);
  if (tags.empty()) tags.push_back(-1);
  return 0;
}

}  // namespace ClassifierEngineV2
