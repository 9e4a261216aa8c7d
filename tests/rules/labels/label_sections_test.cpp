/*
 * Pins how titles are decided by the sections for study material, exams, contracts, finance papers
 * and cards, up to section 19. The tables go through expectCases, which runs the complete chain on
 * a fresh map for each row, so rows do not affect one another, and a change to an early section
 * can show up in the row of a later one. A row with section 0 means that no section takes the
 * title. The other tests call the engine directly where they need a prepared map, a looser check
 * or a generated title.
 */
#include <gtest/gtest.h>

#include <string>

#include "rules/labels/label_engine.h"
#include "rules/labels/label_engine.h"
#include "tests/rules/labels/label_cases.h"

namespace ClassifierEngineV2 {
namespace {

// Level 2 joins a subject to the kind: "物理数学笔记" contains two subjects and gets "数学", though "物理"
// stands first in the title. "MATH笔记" has no listed subject and keeps "unknown". "PPT模板" gets an
// upper-case label, whereas a label copied from the title, as for "ABC收据", comes out in lower
// case.
TEST(LabelEngine, PrologueAndFirstMatch) {
  const LabelCase cases[] = {
      {"", U, U, U, 0, 0},
      {"复印件", U, U, U, 0, 0},
      {"数学笔记复印件", "笔记", "数学笔记", U, 1, 0},
      {"数学笔记复印件复印件", "笔记", "数学笔记", U, 1, 0},
      {"PPT模板", "PPT", U, U, 8, 0},
      {"MATH笔记", "笔记", U, U, 1, 0},
      {"数学试卷笔记", "笔记", "数学笔记", U, 1, 0},
      {"笔记", "笔记", U, U, 1, 0},
      {"物理数学笔记", "笔记", "数学笔记", U, 1, 0},
      {"ABC收据", "收据", "abc收据", U, 15, 0},
      {"房租 收据", "收据", "房租收据", U, 15, 0},
  };
  expectCases(cases);
}

// Several rows show a section declining a title that holds its own keyword. "语文课本练习题" passes the
// textbook section 5 and lands in section 10, and "论文协议书" passes section 6 and becomes a contract
// in section 11. "答案" alone is taken by none, while "化学答案" is taken by section 3.
TEST(LabelSections, StudyAndExam) {
  // The subject may be implied by another word: "口算练习" counts as 数学 and "作文" as 语文. A named
  // subject can override that, so "英语作文" is labelled 英语. With neither, as in "考试", level 2 stays
  // "unknown".
  const LabelCase cases[] = {
      {"数学学习资料", "学习资料", "数学学习资料", U, 2, 0},
      {"数学学习资料填空", U, U, U, 0, 0},
      {"语文参考答案", "参考答案", "语文参考答案", U, 3, 0},
      {"化学答案", "参考答案", "化学参考答案", U, 3, 0},
      {"答案", U, U, U, 0, 0},
      {"汉字书法练习", "书法", U, U, 4, 0},
      {"历史书法", "书法", U, U, 4, 0},
      {"语文课本", "书籍/教材", U, U, 5, 0},
      {"语文课本练习题", "试卷作业", "语文试卷作业", U, 10, 0},
      {"期刊论文", "期刊/论文", U, U, 6, 0},
      {"论文协议书", "合同协议", "论文协议", U, 11, 0},
      {"数学答题卡", "答题纸", "数学答题纸", U, 7, 0},
      {"物理实验报告", "实验报告", U, U, 9, 0},
      {"数学试卷-期中", "试卷作业", "数学试卷作业", U, 10, 0},
      {"生物试题", "试卷作业", "生物试卷作业", U, 10, 0},
      {"英语题", "试卷作业", "英语试卷作业", U, 10, 0},
      {"数学卷", "试卷作业", "数学试卷作业", U, 10, 0},
      {"口算练习", "试卷作业", "数学试卷作业", U, 10, 0},
      {"作文", "试卷作业", "语文试卷作业", U, 10, 0},
      {"英语作文", "试卷作业", "英语试卷作业", U, 10, 0},
      {"写作模板", "试卷作业", U, U, 10, 0},
      {"考试", "试卷作业", U, U, 10, 0},
      {"期末测试A卷", "试卷作业", U, U, 10, 0},
  };
  expectCases(cases);
}

// For contracts, level 2 holds the contract type and level 3 may keep a longer name: "劳动合同-张三"
// gives "劳动合同" and the full title. A title without a known type, such as "某某公司合同", is itself used
// for level 2, and one made only of generic words, "合同协议书", leaves it "unknown".
TEST(LabelSections, ContractFinanceAndCards) {
  // In the cascading row, dropping "书" after "合同" turns "x合同书书合同" into "x合同书合同", which again
  // contains "合同书"; only a repeated replacement reaches "x合同合同". Spelling variants are unified as
  // well: "对帐单" is labelled "对账单" and "记帐凭证" becomes "记账凭证".
  const LabelCase cases[] = {
      {"劳动合同-张三", "合同协议", "劳动合同", "劳动合同-张三", 11, 0},
      {"劳动合同书", "合同协议", "劳动合同", U, 11, 0},
      {"北京某某公司劳动合同", "合同协议", "劳动合同", U, 11, 0},
      {"某公司与某公司的劳动合同书", "合同协议", "劳动合同", "某公司与某公司的劳动合同", 11, 0},
      {"某公司的租赁协议书", "合同协议", "租赁协议", "的租赁协议", 11, 0},
      {"某某公司房屋买卖协议书", "合同协议", "房屋买卖协议", U, 11, 0},
      {"某某公司合同", "合同协议", "某某公司合同", U, 11, 0},
      {"合同协议书", "合同协议", U, U, 11, 0},
      {"报价单/合同", "合同协议", "报价合同", U, 11, 0},
      {"合同-甲方-协议", "合同协议", "合同-甲方-协议", U, 11, 0},
      {"合同-x-订货单(补充)协议", U, U, U, 0, 0},
      {"某某合同附件(盖章版)", "合同协议", U, U, 11, 0},
      // Cascading replacement in the contract name.
      {"x合同书书合同", "合同协议", "x合同合同", U, 11, 0},
      {"借条", "借据/借条/欠条", U, U, 12, 0},
      {"增值税专用发票", "发票", "增值税发票", U, 13, 0},
      {"出租车机打发票", "发票", "出租车发票", U, 13, 0},
      {"areceipt", "发票", "receipt", U, 13, 0},
      {"某发票", "发票", U, U, 13, 0},
      {"支票存根", "票据", "支票", U, 14, 0},
      {"门诊收费票据", "票据", "医疗票据", "医疗门诊收费票据", 14, 0},
      {"某医院门诊收费票据住院收费票据", "票据", "医疗票据", "住院收费票据", 14, 0},
      {"非税收入票据", "票据", "非税收入票据", U, 14, 0},
      {"收据", "收据", U, U, 15, 0},
      {"收据联", "收据", U, U, 15, 0},
      {"公司收据", "收据", U, U, 15, 0},
      {"房租收据", "收据", "房租收据", U, 15, 0},
      {"记帐凭证", "凭证类文档(xx凭证)", "记账凭证", U, 16, 'a'},
      {"付款凭证", "凭证类文档(xx凭证)", U, U, 16, 'b'},
      {"银行对帐单", "银行流水", "银行对账单", U, 17, 0},
      {"对帐单", "银行流水", "对账单", U, 17, 0},
      {"银行流水", "银行流水", U, U, 17, 0},
      {"工商银行明细", "银行流水", "工商银行明细", U, 17, 0},
      {"银行卡", "银行卡", U, U, 18, 0},
      {"ABC银行卡复印件", "银行卡", "abc银行卡", U, 18, 0},
      {"社保卡", "社保卡", U, U, 19, 0},
      {"社保卡-正面", "社保卡", "社保卡-正面", U, 19, 0},
      {"北京公交一卡通", "社保卡", "北京公交一卡通", U, 19, 0},
  };
  expectCases(cases);
}

// Titles that none of the first nineteen sections takes.
TEST(LabelSections, PassedOnPastSection19) {
  // Near misses: these titles resemble ones the early sections accept. "公交一卡通" passes section 19,
  // which takes "北京公交一卡通", and "ppt表格" passes section 8, which takes "PPT模板".
  const char* titles[] = {"ppt表格",  "期末卷",     "理科综合练习", "数学练习通知",
                          "作业计划", "某财务报表", "化验单",       "公交一卡通"};
  for (const char* title : titles) {
    LabelMap labels;
    const SectionHit hit = get_multi_level_labels_traced(title, labels);
    // Section 0 counts as passed on too, so this does not fix which later section, if any, takes
    // the title.
    EXPECT_TRUE(hit.section == 0 || hit.section > 19) << title << " taken by " << hit.section;
  }
}

// The map starts with two keys, one of them a label. The call adds label_l1 and label_l3 and
// overwrites label_l2, which makes four.
TEST(LabelEngine, OtherKeysKeptAndLabelsReplaced) {
  LabelMap labels{{"label_l2", "stale"}, {"extra", "kept"}};
  get_multi_level_labels("笔记", labels);
  EXPECT_EQ(labels.size(), 4u);
  EXPECT_EQ(labels.at("extra"), "kept");
  EXPECT_EQ(labels.at("label_l1"), "笔记");
  EXPECT_EQ(labels.at("label_l2"), "unknown");
  EXPECT_EQ(labels.at("label_l3"), "unknown");
}

TEST(LabelEngine, TitleAliasingALabelIsCopiedFirst) {
  LabelMap labels{{"label_l1", "数学笔记"}};
  get_multi_level_labels(labels["label_l1"], labels);
  EXPECT_EQ(labels.at("label_l1"), "笔记");
  EXPECT_EQ(labels.at("label_l2"), "数学笔记");
}

// Short, odd and truncated titles: every cut tests "found" first, so none of
// these may crash, and all three labels are always set.
TEST(LabelEngine, ShortAndMalformedTitles) {
  const std::string titles[] = {"(",
                                ")",
                                "-",
                                "【",
                                "】",
                                "合同-",
                                "-合同",
                                "(合同",
                                "合同)",
                                "(a)合同",
                                "\xE5",
                                "\xE5\x90",
                                std::string("\0合同", 7),
                                "复印件复印件",
                                "a",
                                "A"};
  // Each map starts empty, so a size of 3 shows that the labels were set even when no section
  // matched, and that no other key was added.
  for (const std::string& title : titles) {
    LabelMap labels;
    get_multi_level_labels(title, labels);
    EXPECT_EQ(labels.size(), 3u) << title;
  }
  // Here the dash is the last byte, so there is no text behind it to cut out; the title must still
  // count as a contract.
  LabelMap labels;
  get_multi_level_labels("合同-", labels);
  EXPECT_EQ(labels.at("label_l1"), "合同协议");
}

TEST(LabelEngine, LongTitles) {
  std::string contract;
  for (int i = 0; i < 2000; ++i) contract += "合同书";
  LabelMap labels;
  EXPECT_EQ(get_multi_level_labels_traced(contract, labels).section, 11);
  std::string name;
  for (int i = 0; i < 2000; ++i) name += "合同";
  EXPECT_EQ(labels.at("label_l2"), name);

  // The only keyword follows 8192 capitals, so the search has to reach the very end of the title.
  // The map still holds the contract labels, which does no harm because the call replaces them.
  std::string noise(8192, 'Q');
  EXPECT_EQ(get_multi_level_labels_traced(noise + "笔记", labels).section, 1);
}

}  // namespace
}  // namespace ClassifierEngineV2
