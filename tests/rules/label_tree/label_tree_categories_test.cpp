#include <string>

#include <gtest/gtest.h>

#include "rules/label_tree/label_tree.h"

using namespace ClassifierEngineV2;

namespace {

const std::string u = "unknown";

struct Row {
  std::string title;
  std::string l1;
  std::string l2;
  bool hasTable;
  int category;  // the deciding category; 0: none takes the title
  std::string labelL1;
  std::string labelL2;
  std::string labelL3;
};

void check(const Row& r) {
  SCOPED_TRACE(r.title + " / " + r.l1 + " / " + r.l2 + (r.hasTable ? " / table" : ""));
  ClassifierOutput record;
  record.hasTable = r.hasTable;
  record.labelL1 = "x";
  record.labelL2 = "y";
  record.labelL3 = "z";
  const LabelMap labels = {{"label_l1", r.l1}, {"label_l2", r.l2}, {"label_l3", u}};
  const LabelTreeTrace trace = get_label_for_label_tree_traced(labels, r.title, record);
  EXPECT_EQ(trace.category, r.category);
  EXPECT_EQ(record.labelL1, r.labelL1);
  EXPECT_EQ(record.labelL2, r.labelL2);
  EXPECT_EQ(record.labelL3, r.labelL3);
  EXPECT_TRUE(record.hasTable == r.hasTable);
}

}  // namespace

TEST(LabelTreeCategories, StudyReportsNoticesFinance) {
  const Row rows[] = {
      {"笔记", "笔记", u, false, 6, "学习资料", "笔记", u},
      {"书籍", "书籍/教材", "x", false, 6, "学习资料", "书籍/教材", u},
      {"读书笔记", "学习资料", "读书笔记", false, 6, "学习资料", "读书笔记", u},
      {"读书笔记", "学习资料", u, false, 6, "学习资料", u, u},
      {"语文讲解", u, "x", false, 6, "学习资料", u, u},
      // An exam l1 skips the title tests of category 6.
      {"语文讲解", "试卷作业", u, false, 26, "试卷作业", "试卷作业", u},
      {"实验报告", "试卷作业", u, false, 7, "报告类文档", "实验报告", u},
      {"实验报告", "实验报告", u, false, 7, "报告类文档", "实验报告", u},
      {"普通文件", "实验报告", u, false, 7, "报告类文档", u, u},
      {"Annual Report", u, u, false, 7, "报告类文档", u, u},
      {"尽职调查报告", "调查类文档(xx调查)", u, false, 7, "报告类文档", "调查报告", u},
      {"工程造价咨询报告书", u, u, false, 7, "报告类文档", "造价报告", u},
      {"财务报告", u, u, false, 0, u, u, u},
      {"会议通知", u, u, false, 8, "通知类文档", u, u},
      {"整改通知", u, u, false, 8, "通知类文档", "整改通知", u},
      {"告知申明书", u, u, false, 8, "通知类文档", "告知书", u},
      {"财政局关于调整的通知", u, u, false, 8, "通知类文档", "政府机构通知", u},
      {"费用明细", u, u, false, 9, "财务类文档", "费用明细表", u},
      {"银行存款余额表", u, u, false, 9, "财务类文档", "余额表", u},
      {"报销综合表", u, u, false, 9, "财务类文档", u, u},
  };
  for (const Row& r : rows) check(r);
}

TEST(LabelTreeCategories, ExplanationsCertificationsConfirmations) {
  const Row rows[] = {
      {"使用说明", u, u, false, 10, "说明类文档", "使用说明", u},
      {"使用说明书", u, u, false, 0, u, u, u},
      {"情况说明", u, u, false, 10, "说明类文档", "情况说明", u},
      {"合格证", u, u, false, 11, "证明类文档", "合格证", u},
      {"合格证书", u, u, false, 0, u, u, u},
      {"证明", u, u, false, 11, "证明类文档", "证明文书", u},
      {"收入证明", u, u, false, 11, "证明类文档", u, u},
      {"解除劳动合同证明", u, u, false, 11, "证明类文档", "离职证明", u},
      {"产品合格证", "证书", u, false, 11, "证明类文档", "合格证", u},
      {"工资确认表", u, u, false, 12, "确认类文档", "财务确认", u},
      {"工程结算确认单", u, u, false, 12, "确认类文档", "验收确认", u},
      {"知情同意书", u, u, false, 12, "确认类文档", "知情同意书", u},
  };
  for (const Row& r : rows) check(r);
}

TEST(LabelTreeCategories, DeclarationsToSummaries) {
  const Row rows[] = {
      {"Work Declaration", u, u, false, 13, "声明类文档", u, u},
      {"个人声明", u, u, false, 0, u, u, u},
      {"个人声明", "声明类文档(xx声明)", u, false, 13, "声明类文档", u, u},
      {"调查问卷", u, u, false, 14, "调查类文档", "问卷调查", u},
      {"企业尽职调查清单", u, u, false, 14, "调查类文档", "尽职调查", u},
      {"安全承诺书", u, u, false, 15, "承诺书", "承诺书", u},
      {"入职承诺", "合同协议", u, false, 15, "承诺书", u, u},
      {"会议纪要", u, u, false, 16, "记录类文档", "会议记录", u},
      {"员工登记", u, u, false, 16, "记录类文档", "登记表", u},
      {"聊天记录截图", u, u, false, 16, "记录类文档", "聊天记录", u},
      {"随便", "会议记录", u, false, 16, "记录类文档", u, u},
      {"银行询证函", u, u, false, 0, u, u, u},
      {"银行询证函", "函件(xx函)", u, false, 17, "询证函", u, u},
      {"管理计划", u, u, false, 18, "方案类文档", "管理办法", u},
      {"工程备案", u, u, false, 18, "方案类文档", "备案表", u},
      {"年度学习计划", u, u, false, 18, "方案类文档", "计划", u},
      {"年度工作总结", u, u, false, 19, "总结类文档", u, u},
      {"工作总结(", u, u, false, 19, "总结类文档", u, u},
  };
  for (const Row& r : rows) check(r);
}

TEST(LabelTreeCategories, PicturesArtLawExams) {
  const Row rows[] = {
      // Title rule 5 comes before the later l1 rules.
      {"花园建筑", "植物照片", u, false, 20, "照片", "建筑照片", u},
      {"花园", "植物照片", u, false, 20, "照片", "植物照片", u},
      {"建筑外观", u, u, false, 20, "照片", "建筑照片", u},
      {"美食图像", u, u, false, 20, "照片", "美食照片", u},
      {"数字万用表", u, u, false, 20, "照片", u, u},
      {"校园平面地图", "图纸", u, false, 21, "图纸", u, u},
      {"车间施工图", "图纸", u, false, 21, "图纸", "建筑图纸", u},
      {"校园平面地图", u, u, false, 22, "地图", u, u},
      {"手绘地图", u, u, false, 22, "地图", u, u},
      {"学习计划", "思维导图", u, false, 18, "方案类文档", "计划", u},
      {"知识结构", "思维导图", u, false, 23, "思维导图", u, u},
      {"手绘插画", u, u, false, 24, "艺术", "绘画作品", u},
      {"儿童水彩画", u, u, false, 24, "艺术", u, u},
      {"毛笔字", "书法", u, false, 24, "艺术", "书法", u},
      {"民事判决书", "裁判文书", u, false, 25, "法律类", "裁判文书", "判决书"},
      {"民事判决书", u, u, false, 0, u, u, u},
      {"仲裁裁定书", u, u, false, 25, "法律类", "裁判文书", "裁定书"},
      {"立案决定书", u, u, false, 25, "法律类", "立案决定书", u},
      {"行政处罚决定书", "诉讼文书", u, false, 25, "法律类", "裁判文书", "决定书"},
      {"案卷目录", "笔录", u, false, 25, "法律类", "案件卷宗", u},
      {"英语答题纸", "答题纸", "英语试卷作业", false, 26, "试卷作业", "答题纸", "英语试卷作业"},
      {"题库练习", u, u, false, 26, "试卷作业", "试卷作业", u},
      {"题库练习", "笔记", u, false, 6, "学习资料", "笔记", u},
  };
  for (const Row& r : rows) check(r);
}

TEST(LabelTreeCategories, ReceiptsCertificatesTickets) {
  const Row rows[] = {
      // Turned away by the record category's veto.
      {"转账记录", u, u, false, 27, "资金往来凭据", "转账支付记录", u},
      {"支付记录", u, u, false, 27, "资金往来凭据", "转账支付记录", u},
      // Turned away by the confirmation category's veto.
      {"银行电子回执", u, u, false, 27, "资金往来凭据", "银行回单", u},
      {"缴款书", u, u, false, 27, "资金往来凭据", u, u},
      {"出租车客票", u, u, false, 27, "资金往来凭据", "票据", u},
      {"借款领据", u, u, false, 27, "资金往来凭据", "收据", u},
      {"门诊收费票据", u, u, false, 0, u, u, u},
      {"门诊收费票据", "发票", u, false, 27, "资金往来凭据", "发票", u},
      {"个人借条", "借据/借条/欠条", u, false, 27, "资金往来凭据", "借据/借条/欠条", u},
      {"还款领据", "借据/借条/欠条", u, false, 27, "资金往来凭据", "收据", u},
      {"工作计划", "借据/借条/欠条", u, false, 18, "方案类文档", "计划", u},
      {"签名", "手写文档", u, false, 28, "签名", u, u},
      {"签名", u, u, false, 0, u, u, u},
      {"毕业证", "证书", u, false, 29, "证书", "毕业证书", u},
      {"荣誉证书", "证书", u, false, 29, "证书", "荣誉证书", u},
      {"献血证", "证书", u, false, 29, "证书", u, u},
      {"教师资格证", "证件", u, false, 30, "证件", "资格证书", u},
      {"营业执照", "证件", "身份证", false, 30, "证件", "身份证", u},
      {"营业执照", "证件", u, false, 30, "证件", u, u},
      {"社保卡", "社保卡", "身份证", false, 30, "证件", "社保卡", u},
      {"社保卡资格证", "社保卡", u, false, 30, "证件", "资格证书", u},
      {"电气第一种工作票", u, u, false, 31, "工作票", u, u},
      {"电气第一种工作票", "表格类文档(xx表)", u, false, 43, "表格类文档", u, u},
  };
  for (const Row& r : rows) check(r);
}

TEST(LabelTreeCategories, TicketsLettersVouchersMaterialsBills) {
  const std::string bill = "单据类文档(xx单)";
  const Row rows[] = {
      {"电气操作指令票", u, u, false, 32, "操作指令票", u, u},
      {"电气操作指令票", "合同协议", u, false, 38, "合同协议", u, u},
      {"单位介绍信", "信件(xx信)", u, false, 33, "信件", "介绍信", u},
      {"给你的情书", u, u, false, 33, "信件", u, u},
      // l2 is read before any title rule.
      {"付款单", u, "记账凭证", false, 34, "凭证类文档", "记账凭证", u},
      {"付款单", u, u, false, 34, "凭证类文档", "付款凭证", u},
      {"企业标准化资料", u, u, false, 35, "材料类文档", "标准", u},
      {"复习资料", u, u, false, 35, "材料类文档", u, u},
      {"展会标准展台", u, u, false, 35, "材料类文档", u, u},
      {"人事档案", u, u, false, 35, "材料类文档", "档案", u},
      {"期末成绩单", u, u, false, 35, "材料类文档", "证明材料", u},
      {"采购单报价", u, u, false, 36, "单据类文档", "报价单", u},
      {"电费清单", bill, u, false, 36, "单据类文档", "电费账单", u},
      {"费用结算单", bill, u, false, 36, "单据类文档", "费用结算单", u},
      {"结算表", u, u, false, 36, "单据类文档", "结算单", u},
      {"PURCHASE ORDER 2024", u, u, false, 36, "单据类文档", "采购订单", u},
      {"Packing List", u, u, false, 36, "单据类文档", u, u},
      {"设备检测记录单", bill, u, false, 36, "单据类文档", "检查记录单", u},
      {"设备检测单", bill, u, false, 36, "单据类文档", u, u},
      {"某某学生名单", u, u, false, 36, "单据类文档", u, u},
      {"特色菜", u, u, false, 36, "单据类文档", "菜单", u},
      {"出货点验表", u, u, false, 36, "单据类文档", "出货单", u},
      // Vetoed by the notice and confirmation categories.
      {"入库通知单", u, u, false, 36, "单据类文档", "入库单", u},
      {"发货确认单", u, u, false, 36, "单据类文档", "发货单", u},
  };
  for (const Row& r : rows) check(r);
}

TEST(LabelTreeCategories, BanksContractsDocumentsInvitations) {
  const std::string c = "合同协议";
  const Row rows[] = {
      {"工商银行卡", "银行卡", u, false, 37, "银行类", "银行卡", u},
      {"银行账号明细", u, u, false, 37, "银行类", u, u},
      {"采购服务合同", c, u, false, 38, c, "服务合同", u},
      {"某工程学院合作协议", c, u, false, 38, c, "合作协议", u},
      {"某物业服务有限公司合同", c, u, false, 38, c, u, u},
      {"某物业服务合同", c, u, false, 38, c, "服务合同", u},
      {"装修工程合同", c, u, false, 38, c, "工程合同", u},
      {"保险劳务合同", c, u, false, 38, c, "劳动合同", u},
      {"合同修改意见", c, u, false, 38, c, u, u},
      {"任命书", "书件(xx书)", "任命书", false, 39, "书件", "任命书", u},
      {"任命书", "书件(xx书)", u, false, 39, "书件", u, u},
      {"聘书", "书件(xx书)", "任命书", false, 39, "书件", "聘书", u},
      {"反馈意见", u, u, false, 39, "书件", "意见书", u},
      {"工作日志", "日志类文档(xx日志)", u, false, 40, "日志类文档", u, u},
      {"年会邀请函", "日志类文档(xx日志)", u, false, 40, "日志类文档", u, u},
      {"随便", "公示类文档(xx公示)", u, false, 41, "公示类文档", u, u},
      {"婚礼请帖", u, u, false, 42, "邀请书", u, u},
  };
  for (const Row& r : rows) check(r);
}

TEST(LabelTreeCategories, KeptLabelsAndTables) {
  const std::string table = "表格类文档";
  const Row rows[] = {
      {"任意标题", "PPT", "x", true, 43, "PPT", u, u},
      {"任意标题", "流程图", u, false, 43, "流程图", u, u},
      {"任意标题", "ppt", u, false, 0, u, u, u},
      {"员工工资考勤汇总", u, u, true, 43, table, "工资表", u},
      {"员工工资考勤汇总", u, u, false, 0, u, u, u},
      {"任意标题", "表格类文档(xx表)", u, false, 43, table, u, u},
      {"基本信息", "表格类文档(xx表)", u, false, 43, table, "信息表", u},
      {"人员信息一览表", "表格类文档(xx表)", u, false, 43, table, u, u},
      {"任意标题", "公司章程", u, true, 0, u, u, u},
      // The only road that needs neither title words nor a level-1 label.
      {"", u, u, true, 43, table, u, u},
      // A title category ends the call before the table is looked at.
      {"会议通知", u, u, true, 8, "通知类文档", u, u},
  };
  for (const Row& r : rows) check(r);
}

// The medical veto forgets l1: later l1 tests see "unknown".
TEST(LabelTreeCategories, ForgottenL1ReachesUnknownOnlyCategories) {
  const std::string med = "医疗相关文档";
  const Row rows[] = {
      {"处方报价单", med, u, true, 43, "表格类文档", u, u},
      {"处方报价单", med, u, false, 0, u, u, u},
      {"处方报价工作票", med, u, false, 31, "工作票", u, u},
      {"处方报价操作指令票", med, u, false, 32, "操作指令票", u, u},
  };
  for (const Row& r : rows) check(r);
}
