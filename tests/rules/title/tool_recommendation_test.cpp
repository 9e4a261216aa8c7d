#include "rules/title/tool_recommendation.h"

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

using namespace ClassifierEngineV2;

namespace {

using Ranking = std::vector<std::pair<int32_t, float>>;

struct Page {
  bool isEnglish = false;
  float langScore = 0.0f;
  Ranking ranking;
};

ClassifierOutput recordOf(const Page& page) {
  ClassifierOutput r;
  r.isEnglish = page.isEnglish;
  r.langScore = page.langScore;
  r.mainRanking = page.ranking;
  r.hasHandwritten = true;
  r.hasTable = true;
  r.hasFormula = true;
  r.numHandwritten = 11;
  r.handwrittenArea = 5.0f;
  return r;
}

ClassifierOutput recommend(const std::string& title, const std::string& l1, const std::string& l2,
                           const Page& page = {}) {
  ClassifierOutput r = recordOf(page);
  get_label_for_tool_recommendation({{"label_l1", l1}, {"label_l2", l2}, {"label_l3", "L3"}}, title,
                                    r);
  return r;
}

const Ranking kTop3With17 = {{17, 0.9f}, {3, 0.05f}, {5, 0.01f}};
const Ranking kTop3With16Second = {{3, 0.5f}, {16, 0.3f}, {5, 0.1f}};
const Ranking kTop3Other = {{3, 0.5f}, {4, 0.3f}, {5, 0.1f}};

}  // namespace

TEST(ToolRecommendation, LabelAndTag) {
  const std::string u = "unknown";
  const Page english96{true, 0.96f, {}};
  struct Case {
    std::string title, l1, l2;
    Page page;
    std::string label;
    int32_t tagID;
  };
  const std::vector<Case> cases = {
      {"会议纪要", u, u, {}, u, -1},
      // English contract titles stop the chain, in double precision: the
      // float 0.95 is just below the double 0.95.
      {"SalesContract", "合同协议", u, english96, u, -1},
      {"SalesContract", "合同协议", u, {true, 0.95f, {}}, "合同", 0},
      {"SalesContract", "合同协议", u, {false, 0.96f, {}}, "合同", 0},
      // The float 0.8 widened is above the double 0.8.
      {"发票", "发票", u, {true, 0.8f, {}}, u, -1},
      {"发票", "发票", u, {true, 0.79f, {}}, "发票", 1},
      {"笔记", u, u, {}, u, -1},
      {"大学英语四级", u, u, {false, 0, kTop3With17}, u, 17},
      {"大学英语四级", u, u, {false, 0, kTop3Other}, u, -1},
      // Without a top-3 ranking the class tests simply do not match.
      {"大学英语四级", u, u, {}, u, -1},
      {"注册表", u, u, {false, 0, kTop3With16Second}, u, 16},
      {"注册表", u, u, {false, 0, {{3, 0.9f}}}, u, -1},
      {"注册表", u, u, {}, u, -1},
      {"x", "试卷作业", u, {}, "试卷作业", 4},
      {"x", u, "化学学习资料", {}, "试卷作业", 4},
      {"九宫数独", u, u, {}, "试卷作业", 4},
      {"x", "合同协议", "火车票", {}, "合同", 0},
      {"x", "银行卡", "火车票", {}, "发票", 1},
      {"x", "银行卡", u, {}, "银行卡", 7},
      {"x", "社保卡", u, {}, "社保卡", 11},
      {"x", u, "行程单", {}, "发票", 1},
      {"x", "证件", "护照签证页", {}, "护照", 8},
      {"x", "证件", "户口簿", {}, "户口本", 13},
      {"x", "证件", "研究生证件", {}, "学生证", 16},
      {"x", "证件", "离婚证", {}, "离婚证", 19},
      // A decided identity kind that matches nothing ends the chain.
      {"派车单", "证件", "临时身份证", {}, u, -1},
      {"毕业证明书", "证件", u, {}, "毕业证", 14},
      {"毕业证明书x", u, u, {}, u, -1},
      {"x", "证书", "学生证明", {}, "学生证", 16},
      {"x", "证书", "结业证书", {}, "毕业证", 14},
      {"x", "证书", "英语四级考试成绩报告单", {}, "四级证书", 17},
      {"x", "证书", "荣誉证书", {}, u, -1},
      {"x", "单据类文档(xx单)", "快递单", {}, "快递单", -1},
      {"派车单", u, "快递单", {}, "快递单", -1},
      {"x", "单据类文档(xx单)", "采购订单明细", {}, "交易单据", 24},
      {"随货同行单", u, u, {}, "交易单据", 24},
      {"PurchaseOrder", u, u, {}, "交易单据", 24},
      {"客户订单", u, u, {}, "交易单据", 24},
      {"报价(2024版)", u, u, {}, "交易单据", 24},
      {"报价单(2024版)", u, u, {}, u, -1},
      {"x", "表格类文档(xx表)", "采购比价表", {}, "交易单据", 24},
      {"x", "表格类文档(xx表)", "价格表", {}, u, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title + " / " + c.l1 + " / " + c.l2);
    const ClassifierOutput r = recommend(c.title, c.l1, c.l2, c.page);
    EXPECT_EQ(r.label, c.label);
    EXPECT_EQ(r.tagID, c.tagID);
    EXPECT_EQ(r.labelL1, c.l1);
    EXPECT_EQ(r.labelL2, c.l2);
    EXPECT_EQ(r.labelL3, "L3");
  }
}

TEST(ToolRecommendation, TeacherCertificateRewritesLevelOne) {
  for (const char* l1 : {"unknown", "证件", "证书"}) {
    const ClassifierOutput r = recommend("高级教师资格证书", l1, "身份证");
    EXPECT_EQ(r.label, "教师资格证");
    EXPECT_EQ(r.tagID, 23);
    EXPECT_EQ(r.labelL1, "证书");
  }
}

// Which page facts each rule clears; everything else keeps its value.
TEST(ToolRecommendation, PageFacts) {
  struct Facts {
    bool handwritten, table, formula;
    int32_t numHandwritten;
    float area;
  };
  struct Case {
    std::string title;
    std::string l1;
    int32_t numHandwritten;
    Ranking ranking;
    Facts want;
  };
  const std::vector<Case> cases = {
      {"会议纪要", "unknown", 11, {}, {true, true, true, 11, 5.0f}},
      {"英语作文", "unknown", 11, {}, {false, false, false, 0, 0.0f}},
      {"英语作文", "unknown", 10, {}, {true, false, false, 10, 5.0f}},
      {"数学笔记", "unknown", 11, {}, {true, false, true, 11, 5.0f}},
      {"九下数学独立练习四", "unknown", 11, {}, {false, true, true, 0, 5.0f}},
      {"大学英语六级", "unknown", 11, kTop3With17, {false, false, false, 11, 5.0f}},
      {"注册", "unknown", 11, kTop3With16Second, {false, false, false, 11, 5.0f}},
      {"x", "试卷作业", 11, {}, {true, false, true, 11, 5.0f}},
      {"x", "合同协议", 11, {}, {true, true, true, 11, 5.0f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title + " / " + std::to_string(c.numHandwritten));
    ClassifierOutput r = recordOf({false, 0.0f, c.ranking});
    r.numHandwritten = c.numHandwritten;
    get_label_for_tool_recommendation(
        {{"label_l1", c.l1}, {"label_l2", "unknown"}, {"label_l3", "unknown"}}, c.title, r);
    EXPECT_EQ(r.hasHandwritten, c.want.handwritten);
    EXPECT_EQ(r.hasTable, c.want.table);
    EXPECT_EQ(r.hasFormula, c.want.formula);
    EXPECT_EQ(r.numHandwritten, c.want.numHandwritten);
    EXPECT_EQ(r.handwrittenArea, c.want.area);
  }
  // The sample exam rule tags without a label; composition titles label too.
  EXPECT_EQ(recommend("九下数学独立练习四", "unknown", "unknown").label, "unknown");
  EXPECT_EQ(recommend("九下数学独立练习四", "unknown", "unknown").tagID, 4);
  EXPECT_EQ(recommend("英语作文", "unknown", "unknown").label, "试卷作业");
}

TEST(ToolRecommendation, MissingLabelThrowsBeforeWriting) {
  ClassifierOutput r;
  r.label = "before";
  r.tagID = 7;
  const LabelMap noL3 = {{"label_l1", "合同协议"}, {"label_l2", "unknown"}};
  EXPECT_THROW(get_label_for_tool_recommendation(noL3, "x", r), std::out_of_range);
  EXPECT_EQ(r.label, "before");
  EXPECT_EQ(r.tagID, 7);
  EXPECT_EQ(r.labelL1, "unknown");
}
