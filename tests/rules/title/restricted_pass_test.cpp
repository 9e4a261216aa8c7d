#include "rules/title/restricted_pass.h"

#include <iterator>
#include <set>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "rules/labels/label_engine.h"

namespace ClassifierEngineV2 {
namespace {

constexpr const char* U = "unknown";

struct MobCase {
  const char* title;
  const char* l1;
  const char* l2;
  const char* l3;
};

template <std::size_t N>
void expectCases(const MobCase (&cases)[N]) {
  for (const MobCase& c : cases) {
    LabelMap labels;
    get_label_dict_from_title_mob(c.title, labels);
    EXPECT_EQ(labels.size(), 3u) << "title: " << c.title;
    EXPECT_EQ(labels["label_l1"], c.l1) << "title: " << c.title;
    EXPECT_EQ(labels["label_l2"], c.l2) << "title: " << c.title;
    EXPECT_EQ(labels["label_l3"], c.l3) << "title: " << c.title;
  }
}

// Each refused title would be labelled and accepted by the rules alone.
TEST(RestrictedPass, GatesRefuseBeforeTheRules) {
  const MobCase cases[] = {
      {"", U, U, U},
      {"说明", U, U, U},
      {"使用说明", U, U, U},
      {"查看报告", U, U, U},
      {"证明", U, U, U},          // 6 bytes
      {"招标代理公司", U, U, U},  // company ending
      {"招标代理医院", U, U, U},  // hospital ending
      {"招标文件，一", U, U, U},
      {"招标文件,一", U, U, U},
      {"招标文件、一", U, U, U},
      {"招标文件~一", U, U, U},
      {"招标文件.一", U, U, U},
      {"查看报告书", U, U, U},    // 15 bytes, ending not listed
      {"一二三四五书", U, U, U},  // 18 bytes
  };
  expectCases(cases);
  for (const MobCase& c : cases) {
    if (*c.title == '\0') continue;
    LabelMap labels;
    get_multi_level_labels(c.title, labels);
    EXPECT_NE(labels["label_l1"], U) << "title: " << c.title;
  }
}

TEST(RestrictedPass, TitlesThatPassTheGates) {
  const MobCase cases[] = {
      {"a证明", "证明类文档(xx证明)", "a证明", U},  // 7 bytes
      {"说明书", "书件(xx书)", "说明书", U},
      {"一二三承诺书", "书件(xx书)", "承诺书", "一二三承诺书"},
      {"一二三四五六书", "书件(xx书)", U, U},  // 21 bytes
      {"招标代理公司x", "招投标文档", U, U},
      {"某某医院体检报告单", "医疗相关文档", "体检报告", U},
  };
  expectCases(cases);
}

TEST(RestrictedPass, AcceptsWhitelistedOrDecidedLabels) {
  const MobCase cases[] = {
      // Cards are always left to the page.
      {"工商银行银行卡", U, U, U},
      {"我的社会保障卡", U, U, U},
      // Trusted level-1 labels stand without a level-2 label.
      {"合同协议", "合同协议", U, U},
      {"说明文档", "说明类文档(xx说明)", U, U},
      // Others need one, and then keep every label the rules set.
      {"课堂笔记", U, U, U},
      {"数学笔记", "笔记", "数学笔记", U},
      {"产品合格证", "证书", "合格证", "产品合格证"},
      {"测试一下", U, U, U},
  };
  expectCases(cases);
}

TEST(RestrictedPass, OverwritesEarlierLabels) {
  LabelMap labels{{"label_l1", "笔记"}, {"label_l2", "x"}, {"label_l3", "y"}};
  get_label_dict_from_title_mob("某某公司", labels);
  EXPECT_EQ(labels, (LabelMap{{"label_l1", U}, {"label_l2", U}, {"label_l3", U}}));
}

TEST(RestrictedPass, ListsKeepTheirLengths) {
  EXPECT_EQ(std::size(kMobBookTitleSuffixes), 25u);
  EXPECT_EQ(std::size(kMobLevel1Whitelist), 32u);
}

// Every trusted label must be one the chain writes, byte for byte.
TEST(RestrictedPass, WhitelistHoldsChainLabels) {
  const SectionGroups groups = label_rule_groups();
  std::set<std::string_view> written;
  for (const SectionGroup& g : groups) {
    for (std::size_t i = 0; i < g.size; ++i) written.insert(g.rules[i].label);
  }
  for (std::string_view label : kMobLevel1Whitelist) {
    EXPECT_EQ(written.count(label), 1u) << label;
  }
  for (std::string_view label : kMobCardLabels) {
    EXPECT_EQ(written.count(label), 1u) << label;
  }
}

}  // namespace
}  // namespace ClassifierEngineV2
