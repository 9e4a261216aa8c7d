// Keyword lists of the handbook, notice, record, picture and company sections,
// in list order. The picture-kind keywords are each kind joined with a fixed
// ending.
#pragma once

#include <string_view>

namespace ClassifierEngineV2 {

// Where a rule tests the same words twice (its entry and its exception
// list, or its ends and its starts), the second name refers to the first list.

inline constexpr std::string_view kHandbookEnds[] = {"手册"};
// Being a reference, this name follows any change to the entry list. The bare title "手册" therefore
// enters its section but gets no l2, while "员工手册" is copied there.
inline constexpr const auto& kHandbookExcept = kHandbookEnds;
inline constexpr std::string_view kNoticeEnds[] = {"通知", "公告"};
// Shorter than the entry list on purpose of the lookup: the bare title "通知" leaves l2 alone, while
// the bare title "公告" is copied into it.
inline constexpr std::string_view kNoticeExcept[] = {"通知"};
inline constexpr std::string_view kExplanationEnds[] = {"说明", "说明文档"};
inline constexpr const auto& kExplanationExcept = kExplanationEnds;
inline constexpr std::string_view kSummaryEnds[] = {"总结"};
inline constexpr const auto& kSummaryExcept = kSummaryEnds;
// Used without an exception list, so even the bare title "证明" becomes its own l2.
inline constexpr std::string_view kCertificationEnds[] = {"证明"};
inline constexpr std::string_view kRecordEnds[] = {"记录"};
// The entry is tested on the cut copy but this exception on the whole title: "记录(1)" enters as
// "记录", differs from the exception and is copied to l2 with its bracket.
inline constexpr const auto& kRecordExcept = kRecordEnds;
inline constexpr std::string_view kApplicationEnds[] = {"申请"};
inline constexpr const auto& kApplicationExcept = kApplicationEnds;
inline constexpr std::string_view kDeclarationEnds[] = {"声明"};
inline constexpr const auto& kDeclarationExcept = kDeclarationEnds;
inline constexpr std::string_view kQuestionnaireEnds[] = {"问卷", "问卷调查", "问卷调研"};
// Needed for titles whose ending says nothing, such as "调查问卷-客户"; the bare "调查问卷" already ends
// with "问卷".
inline constexpr std::string_view kQuestionnairePrefixes[] = {"调查问卷-"};
inline constexpr const auto& kQuestionnaireExcept = kQuestionnaireEnds;
// "问卷调查" ends with this word too, so the questionnaire rule has to stand before the survey rule.
inline constexpr std::string_view kSurveyEnds[] = {"调查"};
inline constexpr const auto& kSurveyExcept = kSurveyEnds;
inline constexpr std::string_view kLogEnds[] = {"日志"};
inline constexpr const auto& kLogExcept = kLogEnds;
inline constexpr std::string_view kTenderWords[] = {"招标", "投标"};
// The order counts, because the loop over these words lets a later hit overwrite an earlier one. A
// title with "投标" but none of these kinds keeps its l2.
inline constexpr std::string_view kTenderKinds[] = {"招标公告", "招标文件", "招标计划",
                                                    "招标控制价", "投标文件"};
inline constexpr std::string_view kHandwritingPrefixes[] = {"手写"};
inline constexpr std::string_view kHandwritingExcept[] = {"手写文档"};
inline constexpr std::string_view kChatShotEnds[] = {"聊天记录截图"};
inline constexpr const auto& kChatShotExcept = kChatShotEnds;
inline constexpr std::string_view kTransferQueryEnds[] = {"转账记录查询", "支付记录查询"};
// Ends are compared exactly, so "证件照片" and "证件照" are both needed: the first does not end with the
// second.
inline constexpr std::string_view kPortraitEnds[] = {"人物图像", "人物照片", "人物自拍", "个人自拍",
                                                     "自拍照",   "人物肖像", "人物合影", "证件照片",
                                                     "证件照",   "合影"};
inline constexpr std::string_view kPortraitPrefixes[] = {"人物图像-"};
inline constexpr std::string_view kSelfieWords[] = {"自拍"};
inline constexpr std::string_view kGroupPhotoWords[] = {"合影"};
inline constexpr std::string_view kIdPhotoWords[] = {"证件照"};
inline constexpr std::string_view kPhotoKinds[] = {"自然风景", "建筑", "植物", "动物", "街景"};
// The joined words below are written out by hand, "建筑" with "图像" giving "建筑图像", so a changed kind
// or ending has to be changed there as well.
inline constexpr std::string_view kPhotoKindEndSuffixes[] = {"图像", "照片"};
inline constexpr std::string_view kPhotoKindStartSuffixes[] = {"图像-"};
// The digit in these names is the index into kPhotoKindLabels: titles ending in "自然风景图像" get label
// 0. Lists and labels must stay in step.
inline constexpr std::string_view kPhotoKind0Ends[] = {"自然风景图像", "自然风景照片"};
inline constexpr std::string_view kPhotoKind0Starts[] = {"自然风景图像-"};
inline constexpr std::string_view kPhotoKind1Ends[] = {"建筑图像", "建筑照片"};
inline constexpr std::string_view kPhotoKind1Starts[] = {"建筑图像-"};
inline constexpr std::string_view kPhotoKind2Ends[] = {"植物图像", "植物照片"};
inline constexpr std::string_view kPhotoKind2Starts[] = {"植物图像-"};
inline constexpr std::string_view kPhotoKind3Ends[] = {"动物图像", "动物照片"};
inline constexpr std::string_view kPhotoKind3Starts[] = {"动物图像-"};
inline constexpr std::string_view kPhotoKind4Ends[] = {"街景图像", "街景照片"};
inline constexpr std::string_view kPhotoKind4Starts[] = {"街景图像-"};
inline constexpr std::string_view kPhotoKindLabels[] = {"自然风景照片", "建筑照片", "植物照片",
                                                        "动物照片", "街景照片"};
// Kept apart from kSceneWords because one list means any of its words, while the indoor rule needs
// a word from both.
inline constexpr std::string_view kIndoorWords[] = {"室内"};
inline constexpr std::string_view kSceneWords[] = {"场景"};
inline constexpr std::string_view kFoodEnds[] = {"美食图像", "美食", "美食拼图", "美食照片"};
inline constexpr std::string_view kFoodPrefixes[] = {"美食-", "美食图像-"};
inline constexpr std::string_view kMindMapEnds[] = {"思维导图"};
inline constexpr std::string_view kMindMapPrefixes[] = {"思维导图-"};
inline constexpr std::string_view kFlowChartEnds[] = {"流程图"};
inline constexpr std::string_view kQrCodeEnds[] = {"二维码"};
// The same word serves as ending and beginning: "付款二维码" and "二维码海报" both match, but a title with
// the word only in its middle does not.
inline constexpr const auto& kQrCodePrefixes = kQrCodeEnds;
inline constexpr std::string_view kBusinessCardEnds[] = {"名片"};
// "合同专用章" does not end with "印章", so the second word is needed to catch it.
inline constexpr std::string_view kSealEnds[] = {"印章", "专用章"};
inline constexpr std::string_view kArticlesEnds[] = {"公司章程", "公司章程条款", "公司章程附则"};

}  // namespace ClassifierEngineV2
