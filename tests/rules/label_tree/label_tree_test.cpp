#include "rules/label_tree/label_tree.h"

#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "rules/label_tree/label_tree_rules.h"

using namespace ClassifierEngineV2;

namespace {

LabelMap labelsOf(const std::string& l1, const std::string& l2 = "unknown") {
  return {{"label_l1", l1}, {"label_l2", l2}, {"label_l3", "unknown"}};
}

struct TreeCase {
  std::string title;
  std::string l1;
  std::string l2;
  int category;  // the deciding category; 0: none
  std::string labelL1;
  std::string labelL2;
};

}  // namespace

TEST(LabelTree, WorkingTitle) {
  EXPECT_EQ(label_tree_title("Annual Report 2024"), "annualreport2024");
  // Only ASCII letters and ASCII spaces change: full-width spaces, tabs and
  // the bytes of other characters stay.
  EXPECT_EQ(label_tree_title("Ａ\tB\xE3\x80\x80处 方"), "Ａ\tb\xE3\x80\x80处方");
  EXPECT_EQ(label_tree_title(""), "");
}

TEST(LabelTree, FirstFiveCategories) {
  const std::string u = "unknown";
  const TreeCase cases[] = {
      // Category 2 is tried before the medical category.
      {"招标处方", "医疗相关文档", u, 2, "招投标文档", u},
      {"招标文件承诺函", u, u, 2, "招投标文档", "承诺函"},
      {"投标技术文件", u, u, 2, "招投标文档", "投标文件"},
      {"处方", u, u, 3, "医疗相关文档", "处方笺"},
      // The l2 rules come before the title suffix rule.
      {"诊断报告", "医疗相关文档", "体检报告", 3, "医疗相关文档", "体检报告"},
      {"诊断报告", "医疗相关文档", "医疗诊断报告", 3, "医疗相关文档", "医疗检验报告"},
      {"诊断报告", "医疗相关文档", u, 3, "医疗相关文档", "医疗检验报告"},
      {"病历首页", "医疗相关文档", "病历", 3, "医疗相关文档", "病历"},
      {"慢性病出院记录", u, u, 3, "医疗相关文档", "医疗记录"},
      // Not medical without a listed keyword or the medical l1.
      {"体检报告", u, u, 7, "报告类文档", u},
      {"费用报销审批单", u, u, 4, "审批类文档", "费用审批"},
      {"合同审批表", u, u, 4, "审批类文档", "合同审批"},
      {"党组织意见", u, u, 4, "审批类文档", "意见书"},
      {"报审表", u, u, 4, "审批类文档", u},
      // The leave veto of category 4 passes the title on to category 5.
      {"请假审批表申请", u, u, 5, "申请类文档", "请假申请"},
      {"请假审批表", u, u, 0, u, u},
      {"申请发票", u, u, 5, "申请类文档", "发票申请"},
      {"发票额度申请", u, u, 5, "申请类文档", u},
      {"发票额度付款申请", u, u, 5, "申请类文档", "财务类申请"},
      {"关于申请场地", u, u, 5, "申请类文档", u},
      {"员工入职申请表", u, u, 5, "申请类文档", "人事申请"},
      {"Visa 申请", u, u, 5, "申请类文档", u},
  };
  for (const TreeCase& c : cases) {
    SCOPED_TRACE(c.title + " / " + c.l1 + " / " + c.l2);
    ClassifierOutput record;
    const LabelTreeTrace trace =
        get_label_for_label_tree_traced(labelsOf(c.l1, c.l2), c.title, record);
    EXPECT_EQ(trace.category, c.category);
    EXPECT_EQ(record.labelL1, c.labelL1);
    EXPECT_EQ(record.labelL2, c.labelL2);
    EXPECT_EQ(record.labelL3, "unknown");
  }
}

TEST(LabelTree, TitlesNoCategoryTakes) {
  // No category of the whole chain takes these: the labels that the tool
  // recommendation wrote never survive.
  for (const char* title : {"请假审批表", ""}) {
    ClassifierOutput record;
    record.labelL1 = "合同协议";
    record.labelL2 = "x";
    record.labelL3 = "y";
    const LabelTreeTrace trace =
        get_label_for_label_tree_traced(labelsOf("unknown"), title, record);
    EXPECT_EQ(trace.category, 0) << title;
    EXPECT_EQ(record.labelL1, "unknown") << title;
    EXPECT_EQ(record.labelL2, "unknown");
    EXPECT_EQ(record.labelL3, "unknown");
  }
}

TEST(LabelTree, MedicalVetoForgetsL1) {
  // With l1 forgotten, only the page's table can still give a level-1 label.
  ClassifierOutput record;
  LabelTreeTrace trace =
      get_label_for_label_tree_traced(labelsOf("医疗相关文档"), "处方报价单", record);
  EXPECT_TRUE(trace.l1Forgotten);
  EXPECT_EQ(trace.category, 0);
  EXPECT_EQ(record.labelL1, "unknown");
  record.hasTable = true;
  trace = get_label_for_label_tree_traced(labelsOf("医疗相关文档"), "处方报价单", record);
  EXPECT_EQ(trace.category, 43);
  EXPECT_EQ(record.labelL1, "表格类文档");
  EXPECT_EQ(record.labelL2, "unknown");
  record.hasTable = false;
  // The veto acts only when the medical test held: no l1 change otherwise.
  trace = get_label_for_label_tree_traced(labelsOf("unknown"), "报价单", record);
  EXPECT_FALSE(trace.l1Forgotten);
  trace = get_label_for_label_tree_traced(labelsOf("医疗相关文档"), "门诊病历", record);
  EXPECT_FALSE(trace.l1Forgotten);
  EXPECT_EQ(trace.category, 3);
}

TEST(LabelTree, SloganCategoryIsAPrefixTest) {
  const std::string prefix(application_slogan_prefix());
  ASSERT_FALSE(prefix.empty());
  ASSERT_NE(prefix, std::string(application_slogan()));
  for (const std::string& title : {prefix, prefix + "申请表", " " + prefix + "之后"}) {
    ClassifierOutput record;
    const LabelTreeTrace trace =
        get_label_for_label_tree_traced(labelsOf("医疗相关文档", "病历"), title, record);
    EXPECT_EQ(trace.category, 1) << title;
    EXPECT_EQ(record.labelL1, application_slogan());
    EXPECT_EQ(record.labelL2, "unknown");
  }
  ClassifierOutput record;
  EXPECT_NE(get_label_for_label_tree_traced(labelsOf("unknown"), "x" + prefix, record).category, 1);
}

TEST(LabelTree, MissingLabelThrowsAfterReset) {
  ClassifierOutput record;
  record.labelL1 = "x";
  const LabelMap noL2 = {{"label_l1", "unknown"}, {"label_l3", "unknown"}};
  EXPECT_THROW(get_label_for_label_tree(noL2, "处方", record), std::out_of_range);
  EXPECT_EQ(record.labelL1, "unknown");
  EXPECT_NO_THROW(get_label_for_label_tree({{"label_l1", "u"}, {"label_l2", "u"}}, "", record));
}

TEST(LabelTree, TestsCombineInDisjunctiveForm) {
  using namespace label_tree;
  // The shape of the study-material entry: l1 list, or a title test guarded
  // by a negated l1 equality.
  static constexpr std::string_view kNotes[] = {"笔记", "乐谱"};
  constexpr Condition entry =
      l1Is(kNotes) || (!l1Is("试卷作业") && (tEnds("讲解") || tHas("阅读材料")));
  constexpr Condition table = (l1Is("unknown") && hasTable()) || l1Is("表格类文档(xx表)");
  struct Case {
    const char* t;
    const char* l1;
    bool hasTable;
    bool entry;
    bool table;
  };
  const Case cases[] = {
      {"x", "笔记", false, true, false},
      {"语文讲解", "unknown", true, true, true},
      {"语文讲解", "试卷作业", false, false, false},
      {"阅读材料", "试卷作业", false, false, false},
      {"阅读材料集", "x", false, true, false},
      {"x", "unknown", false, false, false},
      {"x", "表格类文档(xx表)", false, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.t) + " / " + c.l1);
    const ConditionInputs in{c.t, c.l1, "unknown", c.hasTable};
    EXPECT_EQ(holds(entry, in), c.entry);
    EXPECT_EQ(holds(table, in), c.table);
  }
  EXPECT_FALSE(holds(Condition{}, {"", "", "", true}));
  EXPECT_TRUE(holds(always(), {"", "", "", false}));
  EXPECT_TRUE(holds(tIs("合格证") && !tHas("x"), {"合格证", "", "", false}));
  EXPECT_FALSE(holds(tIs("合格证"), {"合格证书", "", "", false}));
}

// Keyword data of the whole chain: title keywords are written the way the
// working title is made, so an upper-case letter, a space or an empty entry
// could never match (or would match everything).
TEST(LabelTree, KeywordData) {
  using namespace label_tree;
  auto checkTest = [](const Condition& test, const std::string& where) {
    for (std::size_t i = 0; i < test.size; ++i) {
      const Atom& a = test.atoms[i];
      if (a.subject != Subject::Title && a.subject != Subject::L1 && a.subject != Subject::L2)
        continue;
      for (std::string_view k : a.keywords()) {
        EXPECT_FALSE(k.empty()) << where;
        if (a.subject != Subject::Title) continue;
        for (char ch : k) {
          EXPECT_FALSE(ch == ' ' || (ch >= 'A' && ch <= 'Z')) << where << ": " << k;
        }
      }
    }
  };
  auto checkWrite = [](const Write& w, const std::string& where) {
    if (w.source == Source::Text) {
      EXPECT_FALSE(w.text.empty()) << where;
    }
  };
  const CategoryChain chain = label_tree_chain();
  int last = 0;
  for (std::size_t g = 0; g < chain.size; ++g) {
    const CategoryGroup group = chain.groups[g]();
    ASSERT_GT(group.size, 0u);
    for (std::size_t c = 0; c < group.size; ++c) {
      const Category& cat = group.categories[c];
      const std::string where = "category " + std::to_string(cat.number);
      // Numbers follow decision order; a category may have several rows.
      EXPECT_TRUE(cat.number == last || cat.number == last + 1) << where;
      last = cat.number;
      EXPECT_FALSE(cat.entry.empty()) << where;
      EXPECT_NE(cat.labelL1.source, Source::Nothing) << where;
      checkWrite(cat.labelL1, where);
      checkTest(cat.entry, where);
      checkTest(cat.veto, where);
      for (std::size_t r = 0; r < cat.level2.size; ++r) {
        const Rule& rule = cat.level2.rules[r];
        const std::string rw = where + " rule " + std::to_string(r + 1);
        EXPECT_FALSE(rule.test.empty()) << rw;
        checkTest(rule.test, rw);
        checkWrite(rule.labelL2, rw);
        checkWrite(rule.labelL3, rw);
      }
    }
  }
  EXPECT_GE(last, 5);
}
