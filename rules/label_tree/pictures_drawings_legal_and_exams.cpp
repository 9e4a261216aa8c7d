// Label tree categories 20 to 26: photos, drawings, maps, mind maps, art, legal papers and exams.
#include <string_view>

#include "rules/label_tree/category_lists.h"
#include "rules/label_tree/label_tree_rules.h"

namespace ClassifierEngineV2 {
namespace label_tree {
namespace {

// Each of these eight level-1 labels has its own row in kPhotoRules, so a title admitted by its
// label can always be given a kind there.
constexpr std::string_view kPhotoLabels[] = {"自然风景照片", "室内场景照片", "人物照片",
                                             "建筑照片",     "植物照片",     "动物照片",
                                             "街景照片",     "美食照片"};
// Title endings that admit a photo without any photo label. 外观 and 万用表 have no row in kPhotoRules,
// so a title that enters through them gets a kind only if its label or another word supplies one.
constexpr std::string_view kPhotoEnds[] = {"建筑", "街景", "商铺",     "店铺场景",
                                           "场景", "外观", "美食图像", "万用表"};
constexpr std::string_view kStreetSceneWords[] = {"商铺", "店铺场景", "街景"};
// Row order decides conflicts. The title word 建筑 stands after four label rows but before the
// plant, animal, street and food labels, so the title 建筑外观 with the label 街景照片 becomes 建筑照片, while
// with the label 人物照片 it stays 人物照片.
constexpr Rule kPhotoRules[] = {
    {l1Is("人物照片"), to("人物照片")},
    {l1Is("建筑照片"), to("建筑照片")},
    {l1Is("室内场景照片"), to("室内场景照片")},
    {l1Is("自然风景照片"), to("自然风景照片")},
    {tHas("建筑"), to("建筑照片")},
    {l1Is("植物照片"), to("植物照片")},
    {l1Is("动物照片"), to("动物照片")},
    {l1Is("街景照片"), to("街景照片")},
    {tHas(kStreetSceneWords), to("街景照片")},
    {l1Is("美食照片"), to("美食照片")},
    {tHas("美食图像"), to("美食照片")},
};

constexpr std::string_view kBuildingDrawingWords[] = {"建筑", "门窗", "车间", "施工"};
// Building words come first: 机械加工车间布置图 contains both 车间 and 机械 and becomes 建筑图纸.
constexpr Rule kDrawingRules[] = {
    {tHas(kBuildingDrawingWords), to("建筑图纸")},
    {tHas("机械"), to("机械设计图纸")},
};

// 地形图 needs its own entry because it does not end in 地图.
constexpr std::string_view kMapEnds[] = {"地图", "地形图"};

constexpr std::string_view kArtLabels[] = {"海报", "书法", "绘画作品"};
constexpr std::string_view kArtWords[] = {"手抄报", "简笔画", "水墨画",
                                          "线条画", "水彩画", "人物画"};
constexpr std::string_view kDrawnArtWords[] = {"手抄报", "手绘", "插画"};
// The incoming label wins over title words, so a title containing 手绘 with the label 海报 stays 海报.
constexpr Rule kArtRules[] = {
    {l1Is("绘画作品"), to("绘画作品")},
    {l1Is("海报"), to("海报")},
    {l1Is("书法"), to("书法")},
    {tHas(kDrawnArtWords), to("绘画作品")},
};

constexpr std::string_view kLegalLabels[] = {"笔录", "裁判文书", "诉讼文书"};
constexpr std::string_view kCaseFileWords[] = {"档案卷宗", "案卷"};
// The 立案决定书 row must stay above the general 决定书 ending, otherwise 不予立案决定书 would become 裁判文书 with
// 决定书 below it. Rows with two results fill both lower levels, as 刑事判决书 gives 裁判文书 and then 判决书.
constexpr Rule kLegalRules[] = {
    {tEnds("裁定书"), to("裁判文书"), to("裁定书")},
    {tEnds("起诉状"), to("起诉状")},
    {tEnds("判决书"), to("裁判文书"), to("判决书")},
    {tHas("立案决定书"), to("立案决定书")},
    {tEnds("决定书"), to("裁判文书"), to("决定书")},
    {tEnds("律师函"), to("律师函")},
    {tEnds("仲裁通知书"), to("仲裁通知书")},
    {tHas("交通事故认定书"), to("交通事故认定书")},
    {tHas("证人证言"), to("证人证言")},
    {tHas("笔录"), to("笔录")},
    {tHas(kCaseFileWords), to("案件卷宗")},
    {tHas("法律援助公函"), to("法律援助公函")},
    {tHas("答辩状"), to("答辩状")},
    {tHas("联系函"), to("联系函")},
    {tHas("认罪认罚具结书"), to("认罪认罚具结书")},
    {tHas("调查令"), to("调查令")},
    {tHas("法律意见书"), to("意见书")},
};

constexpr std::string_view kExamLabels[] = {"答题纸", "试卷作业", "参考答案"};
constexpr std::string_view kExamWords[] = {
    "英语词汇笔记",   "三年级数学科同步学习资料(二)", "数学计算笔记", "题库练习",
    "中国灯笼节介绍", "中国工业基地分布图填图分析图", "九宫数独",     "统计数据与观点"};
constexpr std::string_view kExamLevel1Words[] = {"试卷作业", "答题纸", "参考答案"};
// The incoming labels move down one level: level-1 答题纸 becomes the second label and the old second
// label becomes the third. The always() row has to stay last, since it catches titles admitted
// through kExamWords under some other label.
constexpr Rule kExamRules[] = {
    {l1Has(kExamLevel1Words), copyL1(), copyL2()},
    {always(), to("试卷作业"), copyL2()},
};

// Order matters across categories too: a title ending in 建筑 is taken as a photo by category 20
// even when its label is 图纸, because 21 is tested later.
constexpr Category kCategories[] = {
    {20, to("照片"), l1Is(kPhotoLabels) || tEnds(kPhotoEnds), {}, Veto::Fail, kPhotoRules},
    {21, to("图纸"), l1Is("图纸"), {}, Veto::Fail, kDrawingRules},
    {22, to("地图"), tEnds(kMapEnds)},
    {23, to("思维导图"), l1Is("思维导图")},
    {24,
     to("艺术"),
     l1Is(kArtLabels) || tStarts("手绘") || tEnds("插画") || tHas(kArtWords),
     {},
     Veto::Fail,
     kArtRules},
    {25, to("法律类"), l1Is(kLegalLabels) || tHas(kTreeLegalKeywords), {}, Veto::Fail, kLegalRules},
    {26, to("试卷作业"), l1Is(kExamLabels) || tHas(kExamWords), {}, Veto::Fail, kExamRules},
};

}  // namespace

CategoryGroup picture_drawing_legal_and_exam_categories() { return CategoryGroup(kCategories); }

}  // namespace label_tree
}  // namespace ClassifierEngineV2
