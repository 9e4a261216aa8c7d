#include "rules/text/title_normalise.h"

#include <iterator>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

namespace ClassifierEngineV2 {
namespace {

struct NormaliseCase {
  const char* title;
  const char* expected;
};

TEST(TitleNormalise, NameTable) {
  const NormaliseCase cases[] = {
      {"（甲方）", "甲方"},
      {"《【a】》", "a"},
      {"【《a》】", "《a》"},
      {"《《a》》", "《a》"},
      {"--a--", "-a-"},
      {"(a)(b)", "a)(b"},
      {"a《b)c", "abc"},
      {"【a】】", "a"},
      {"(合同)(x", "(合同)(x"},
      {"-", ""},
      {"-a", "-a"},
      {"《a》 ", "《a》"},
      {"人职申靖", "入职申请"},
      {"达达货", "达送货"},
      {"エ程", "工程"},
      {"ＡＢ＋（１）", "ＡＢ+(１)"},
      {"a\nb c", "abc"},
      {"", ""},
      // Symbol rows and a few look-alike rows, including ones that damage
      // ordinary words: they are kept as they are.
      {"Ａ／Ｂ＃＆＊", "Ａ/Ｂ#&*"},
      {"共应商混凝士", "供应商混凝土"},
      {"会仪记录会以记录", "会议记录会议记录"},
      {"关手基木存款真卖性", "关于基本存款真实性"},
      {"的定协议书", "约定协议书"},
      {"工人团", "工入团"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(preprocess_title_for_name(c.title), c.expected) << "title: " << c.title;
  }
}

TEST(TitleNormalise, LabelTreeTable) {
  const NormaliseCase cases[] = {
      {"租赁合同【甲方】", "租赁合同"},
      {"合同【甲方】【乙方】", "合同"},
      {"X【合同】", "X合同"},
      {"关于【通知】", "关于【通知】"},
      {"X【合同】Y【Z】", "X【合同】Y【Z】"},
      {"租赁合同(甲方)", "租赁合同"},
      {"合同(甲方)(乙方)", "合同(甲方)"},
      {"X(合同)", "X合同"},
      {"(合同)", "合同"},
      {"【a】(合同)", "【a】合同"},
      {"发票(甲)(乙)", "发票(甲)(乙)"},
      {"合同(x)发票(y)", "合同(x)发票(y)"},
      {"合同 (x)", "合同(x)"},
      {"合同】", "合同】"},
      {"合同【甲", "合同【甲"},
      {"", ""},
      // Brackets at the very start or end only: no cut runs past a missing mark.
      {"【】", "【】"},
      {"()", "()"},
      {")", ")"},
      {"合同(a)客票(b)", "合同(a)客票(b)"},
      {"a b c", "abc"},
  };
  for (const auto& c : cases) {
    std::string t = c.title;
    preprocess_title_for_label_tree(t);
    EXPECT_EQ(t, c.expected) << "title: " << c.title;
  }
}

TEST(TitleNormalise, ArgumentUnchanged) {
  const std::string title = "（人职）";
  EXPECT_EQ(preprocess_title_for_name(title), "入职");
  EXPECT_EQ(title, "（人职）");
}

TEST(TitleNormalise, LongTitles) {
  std::string title;
  for (int i = 0; i < 2000; ++i) title += "人职 ";
  const std::string name = preprocess_title_for_name(title);
  std::string expected;
  for (int i = 0; i < 2000; ++i) expected += "入职";
  EXPECT_EQ(name, expected);

  std::string t = "合同";
  for (int i = 0; i < 1000; ++i) t += "(x)";
  preprocess_title_for_label_tree(t);
  EXPECT_EQ(t.size(), 6u + 999u * 3u);
}

TEST(TitleNormalise, ListsKeepTheirLengths) {
  EXPECT_EQ(std::size(kTitleCorrections), 38u);
  EXPECT_EQ(std::size(kLabelTreeTitleSuffixes), 13u);
}

// A replacement that contained its own pattern would never end.
TEST(TitleNormalise, CorrectionsTerminate) {
  for (const auto& c : kTitleCorrections) {
    EXPECT_FALSE(c.wrong.empty());
    EXPECT_EQ(c.right.find(c.wrong), std::string_view::npos) << c.wrong;
  }
}

}  // namespace
}  // namespace ClassifierEngineV2
