// The lists of the restricted label pass of the first title pass: gates that
// refuse a title before the rules run, and the level-1 labels trusted without
// a level-2 label.
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "rules/labels/label_engine.h"
#include "rules/text/keyword_matcher.h"

namespace ClassifierEngineV2 {

// The restricted label pass of the first title pass, into out.
void restricted_labels(const std::string& title, LabelSet& out);
// The same with the label rules' working copy of title already made
// (prepare_label_title).
void restricted_labels(const std::string& title, const std::string& prepared, LabelSet& out);
// The same, into the three label keys.
void get_label_dict_from_title_mob(const std::string& title,
                                   std::map<std::string, std::string>& labels);

// Compared with the whole title, so "使用说明" is refused while "产品使用说明" gets past this gate. A hit
// leaves the labels reset, and run_label_rules is not called.
inline constexpr std::string_view kMobRejectedTitles[] = {"说明", "使用说明", "查看报告"};
// Tested only at the end of the title: a bare organisation name such as "某某科技有限公司" is refused,
// while "公司章程" passes because the word stands at its start.
inline constexpr std::string_view kMobCompanyEnds[] = {"公司", "医院"};
// One mark anywhere refuses the title, so "2024.5采购合同" is refused although it names a contract.
// Both comma forms are listed because get_label_dict_from_title_mob hands its title over without
// running preprocess_title_for_name.
inline constexpr std::string_view kMobRefusedMarks[] = {"，", ",", "、", "~", "."};
// Read only for titles that end in "书" and have at most 18 bytes, that is six CJK characters.
// "入党申请书" (15 bytes) ends in a listed word and passes; "采购协议书" (15 bytes) does not and is refused;
// "房屋租赁协议书" (21 bytes) is too long for the test and passes without being listed. "聘书" alone has 6
// bytes, so the minimum length of 7 refuses it first.
inline constexpr std::string_view kMobBookTitleSuffixes[] = {"声明书",
                                                             "倡议书",
                                                             "认购书",
                                                             "责任书",
                                                             "解聘书",
                                                             "聘书",
                                                             "志愿书",
                                                             "认命书",
                                                             "通知书",
                                                             "说明书",
                                                             "计划书",
                                                             "授权书",
                                                             "委托书",
                                                             "承诺书",
                                                             "申请书",
                                                             "告知书",
                                                             "意见书",
                                                             "确认书",
                                                             "同意书",
                                                             "毕业证书",
                                                             "不动产权证书",
                                                             "学位证书",
                                                             "普通话水平测试等级证书",
                                                             "结业证书",
                                                             "检验证书"};
// Compared with the level-1 label after the rules have run, not with the title, so the keyword
// matcher does not hold this list. A match resets all three labels, even when level 2 was found.
// The second pass in workingV3 skips this check, so card labels can still come out there.
inline constexpr std::string_view kMobCardLabels[] = {"银行卡", "社保卡"};
// Matters only when level 2 is "unknown": with a level-1 label listed here the result is kept,
// otherwise all three labels are reset. "公司章程" with an unknown level 2 stays, "证件" with an unknown
// level 2 is dropped. The whole label is compared byte for byte, so the "(xx表)" part must be
// spelled exactly as the label rules write it.
inline constexpr std::string_view kMobLevel1Whitelist[] = {"合同协议",
                                                           "借据/借条/欠条",
                                                           "发票",
                                                           "票据",
                                                           "收据",
                                                           "凭证类文档(xx凭证)",
                                                           "表格类文档(xx表)",
                                                           "单据类文档(xx单)",
                                                           "裁判文书",
                                                           "诉讼文书",
                                                           "存款账户信息",
                                                           "请假条",
                                                           "书件(xx书)",
                                                           "函件(xx函)",
                                                           "信件(xx信)",
                                                           "材料类文档(xx材料)",
                                                           "报告类文档(xx报告)",
                                                           "宣传资料",
                                                           "会议记录",
                                                           "公示类文档(xx公示)",
                                                           "手册类文档(xx手册)",
                                                           "通知类文档(xx通知)",
                                                           "说明类文档(xx说明)",
                                                           "总结类文档(xx总结)",
                                                           "证明类文档(xx证明)",
                                                           "记录类文档(xx记录)",
                                                           "申请类文档(xx申请)",
                                                           "声明类文档(xx声明)",
                                                           "调查类文档(xx调查)",
                                                           "日志类文档(xx日志)",
                                                           "招投标文档",
                                                           "公司章程"};

// The keyword lists the pass tests on the title.
KeywordListSet restricted_pass_keyword_lists();

}  // namespace ClassifierEngineV2
