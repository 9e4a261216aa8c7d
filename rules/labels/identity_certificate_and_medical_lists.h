// Keyword lists of the identity, certificate, award and medical sections, in
// list order. Duplicates are kept: they change no outcome.
#pragma once

#include <string_view>

namespace ClassifierEngineV2 {

// Serves section 21 (a) twice: a title must end in one of these names to enter, and
// certificateLevel2 falls back to this list when no line of kCertificateKinds fits, using the name
// itself as the label. The fallback tests containment, so longer names belong before the shorter
// ones inside them: 遗体火化证 stands before 火化证, and 农村土地承包经营权证 before 土地承包经营权证. 土地使用权证 and 上岗证 occur
// twice; the later copy adds nothing.
inline constexpr std::string_view kCertificateNames[] = {"户口簿",
                                                         "居民户口簿注意事项",
                                                         "人口登记卡",
                                                         "户口登记卡",
                                                         "户口登记表",
                                                         "住址变动登记",
                                                         "家庭成员登记表",
                                                         "登记事项变更和更正记载",
                                                         "居民家庭户口",
                                                         "居民户口",
                                                         "居民家庭户口登记信息",
                                                         "常住人口登记卡索引表",
                                                         "户口本",
                                                         "家庭户口",
                                                         "护照",
                                                         "护照内页",
                                                         "残疾人证",
                                                         "残疾证",
                                                         "驾驶证和行驶证",
                                                         "行驶证和驾驶证",
                                                         "驾驶证",
                                                         "驾驶证副页",
                                                         "房产证",
                                                         "房产证附页",
                                                         "房产证附记",
                                                         "房产证附图",
                                                         "行驶证",
                                                         "不动产权证书",
                                                         "不动产产权证",
                                                         "不动产产权证书",
                                                         "不动产登记证书",
                                                         "不动产登记证明",
                                                         "房屋所有权证书",
                                                         "不动产登记簿",
                                                         "房屋所有权证",
                                                         "房地产权证",
                                                         "房屋产权证",
                                                         "房地产证",
                                                         "房地权证",
                                                         "土地房屋权证",
                                                         "房地产登记证书",
                                                         "不动产证书",
                                                         "房屋产权登记证书",
                                                         "土地使用证",
                                                         "土地使用权证",
                                                         "房屋所有权证注意事项",
                                                         "房地产权证书",
                                                         "土地房屋权属证书",
                                                         "土地使用权证",
                                                         "房权证",
                                                         "青房地权",
                                                         "房屋所有权证附记页",
                                                         "签证",
                                                         "退休证",
                                                         "退伍军人证",
                                                         "农村土地承包经营权证",
                                                         "土地承包经营权证",
                                                         "集体土地建设用地使用证",
                                                         "金融机构代码证",
                                                         "税务文书送达回证",
                                                         "林权证",
                                                         "拘留证",
                                                         "保安员证",
                                                         "学生乘车优待证",
                                                         "学生证",
                                                         "研究生证",
                                                         "船舶入境卫生检疫证",
                                                         "中华人民共和国退役军人优待证",
                                                         "营业执照",
                                                         "健康证",
                                                         "工作证",
                                                         "生育证",
                                                         "遗体火化证",
                                                         "火化证",
                                                         "户口迁移证",
                                                         "中华人民共和国组织机构代码证",
                                                         "上岗证",
                                                         "生育服务证",
                                                         "红十字救护员证",
                                                         "退伍证",
                                                         "团员证",
                                                         "预防接种证",
                                                         "换押证",
                                                         "独生子女优待证",
                                                         "警察证",
                                                         "选民证",
                                                         "结婚证",
                                                         "结婚证书",
                                                         "离婚证",
                                                         "离婚证书",
                                                         "机动车登记证书",
                                                         "机动车登记信息表",
                                                         "机动车登记信息栏",
                                                         "机动车登记证书编号",
                                                         "上岗证书",
                                                         "上岗证",
                                                         "资格证",
                                                         "资格证书"};
// Section 21 (b) tests these names as endings at entry and by containment for the label. An
// accepted title therefore holds at least one of them: 食品经营许可证 ends in 许可证 and so also contains
// it. A title with two of the names is decided by the order of the search, not by its ending.
inline constexpr std::string_view kPermitNames[] = {
    "执业证", "备案凭证", "最低生活保障证", "居住证", "就业报到证",
    "许可证", "备案证",   "校园一卡通",     "校园卡", "登记证",
    "准考证", "运输证",   "通行证",         "注册证", "准购证"};
// The names here are also in kCertificateNames, which is what lets such titles enter section 21
// (a). This list then folds them into the one label 户口簿. If a name such as 户口登记表 were removed here
// alone, the title would still enter, but the fallback would label it 户口登记表. A title 常住人口登记卡 is
// covered by the ending 人口登记卡.
inline constexpr std::string_view kHouseholdRegisterNames[] = {"户口簿",
                                                               "户口本",
                                                               "居民户口簿注意事项",
                                                               "人口登记卡",
                                                               "户口登记卡",
                                                               "户口登记表",
                                                               "住址变动登记",
                                                               "家庭成员登记表",
                                                               "登记事项变更和更正记载",
                                                               "居民家庭户口",
                                                               "居民户口",
                                                               "居民家庭户口登记信息",
                                                               "常住人口登记卡索引表",
                                                               "家庭户口"};
// These names share the label 房产证 and are repeated from kCertificateNames, so a new name has to go
// into both lists. The test looks at the ending, which is why forms with and without 书 are both
// spelled out: 房地产权证书 does not end in 房地产权证. Land use certificates stay out because they have
// their own line and label in kCertificateKinds.
inline constexpr std::string_view kPropertyCertificateNames[] = {"房产证",
                                                                 "房产证附页",
                                                                 "房产证附记",
                                                                 "房产证附图",
                                                                 "不动产权证书",
                                                                 "不动产产权证",
                                                                 "不动产产权证书",
                                                                 "不动产登记证书",
                                                                 "不动产登记证明",
                                                                 "不动产登记簿",
                                                                 "房屋所有权证",
                                                                 "房屋产权登记证书",
                                                                 "房地产权证",
                                                                 "房屋产权证",
                                                                 "房地产证",
                                                                 "房地权证",
                                                                 "土地房屋权证",
                                                                 "房屋所有权证书",
                                                                 "不动产证书",
                                                                 "房屋所有权证附记页",
                                                                 "房屋所有权证注意事项",
                                                                 "房地产权证书",
                                                                 "土地房屋权属证书",
                                                                 "房权证",
                                                                 "房地产登记证书",
                                                                 "青房地权"};
// One of these words anywhere in the title is enough for the first clause of medicalEntry, unless
// the part before the first bracket ends in a kBillHeadEnds word. 门诊病历 enters; 门诊收费单(复印件) does
// not, because its head 门诊收费单 ends in 单.
inline constexpr std::string_view kMedicalKeywords[] = {
    "医疗",       "医学检验报告", "医院",   "出院",          "入院",     "门诊",     "住院",
    "医保",       "医疗保险",     "手术",   "诊断报告",      "会诊报告", "病例",     "初诊记录",
    "病历",       "医学影像",     "处方笺", "x光片",         "心电图",   "病程记录", "治疗申请单",
    "透析记录单", "诊间确费单",   "体温单", "医学检验科报告"};
// These words need a companion from kReportOrScanWords: 胸部ct扫描 enters through ct and 扫描, while
// 口腔护理 has no companion and stays out. Add a new examination to kMedicalTestReportKeywords as
// well, or a title may enter without getting the test-report label.
inline constexpr std::string_view kMedicalExamKeywords[] = {
    "超声",   "彩超",   "ct",   "mri",  "心电图", "血常规", "尿常规",  "肺功能",
    "放射科", "肝功能", "肠镜", "胃镜", "口腔",   "脑电图", "耳内窥镜"};
// A hit here admits the title by itself, and the bill check of the first clause does not apply.
// 住院费用清单 shows the difference: it contains 住院, but its ending 单 blocks that clause, and this list
// lets it in.
inline constexpr std::string_view kHealthCareKeywords[] = {
    "医嘱单", "健康体检",       "住院费用清单", "健康检查", "硬性角膜",     "就医记录", "治疗计划",
    "脑病",   "医疗费用结算单", "针灸治疗",     "治疗单",   "健康检查报告", "疫苗接种"};
// Used for the label, not for the entry. It repeats the words of kMedicalExamKeywords and adds
// report names and x光片, so a title admitted by the examination clause finds a hit here. A line of
// kMedicalKinds can still replace the resulting label.
inline constexpr std::string_view kMedicalTestReportKeywords[] = {
    "检验报告", "检验科报告", "检查报告", "影像报告", "超声",   "彩超",    "ct",
    "mri",      "心电图",     "x光片",    "血常规",   "尿常规", "肺功能",  "放射科",
    "肝功能",   "肠镜",       "胃镜",     "口腔",     "脑电图", "耳内窥镜"};
// The same prefixes serve idCardEntry and idCardLevel2. Both spellings are needed because the
// level 2 step turns 身份证与 into 身份证和 after the test.
inline constexpr std::string_view kIdPairPrefixes[] = {"身份证与", "身份证和"};
// Asked for together with a prefix from kIdPairPrefixes: 身份证与银行卡 starts and ends as required. A
// plain 证 is not in the list, so 身份证和驾驶证 does not enter section 20 this way.
inline constexpr std::string_view kIdPairEnds[] = {"证件", "卡", "表"};
// Looked for anywhere in a copy of the title from which 共和国 has been removed; without that step
// the 和 inside the country name would count as a join.
inline constexpr std::string_view kIdJoinWords[] = {"和", "与"};
// 卡 is part of the ending, so 银行卡和身份证 fits and 户口本和身份证 does not.
inline constexpr std::string_view kCardAndIdEnds[] = {"卡与身份证", "卡和身份证"};
inline constexpr std::string_view kPassportNames[] = {"护照", "护照内页", "护照签证页"};
// 残疾人证 neither ends in nor contains 残疾证, so both forms are listed; they share the label 残疾人证.
inline constexpr std::string_view kDisabilityCardNames[] = {"残疾人证", "残疾证"};
// Must be tested before kDrivingLicenceNames, because 行驶证和驾驶证 also ends in 驾驶证 and would otherwise
// be labelled as a licence alone. 驾驶证及其副页和行驶证 is not in kCertificateNames, but it enters section
// 21 (a) through its ending 行驶证.
inline constexpr std::string_view kDrivingBothNames[] = {"驾驶证和行驶证", "行驶证和驾驶证",
                                                         "驾驶证及其副页和行驶证"};
inline constexpr std::string_view kDrivingLicenceNames[] = {"驾驶证", "驾驶证副页"};
// 结婚证书 does not end in 结婚证, so the longer form needs its own entry; both get the label 结婚证.
inline constexpr std::string_view kMarriageCertNames[] = {"结婚证", "结婚证书"};
inline constexpr std::string_view kDivorceCertNames[] = {"离婚证", "离婚证书"};
inline constexpr std::string_view kPostCertNames[] = {"上岗证", "上岗证书"};
// Here the label is the longer form: 教师资格证 ends in 资格证 and is labelled 资格证书, whereas the post
// certificates above are labelled with the shorter 上岗证.
inline constexpr std::string_view kQualificationCertNames[] = {"资格证", "资格证书"};
inline constexpr std::string_view kLandUseCertNames[] = {"土地使用证", "土地使用权证"};
// Brings the information table, the information column and the certificate number under the label
// 机动车登记证书. Without this line the fallback would give 机动车登记信息表 its own name as label.
inline constexpr std::string_view kVehicleRegistrationNames[] = {
    "机动车登记证书", "机动车登记信息表", "机动车登记信息栏", "机动车登记证书编号"};
// 证书 is a broad ending that also fits titles of section 21 such as 结婚证书, which stands earlier in
// the rule table. 毕业证 and 结业证 lack the final 书, so 证书 does not cover them.
inline constexpr std::string_view kCertificateEnds[] = {"证书",
                                                        "毕业证",
                                                        "结业证",
                                                        "特种设备检验检测人员证",
                                                        "独生子女父母光荣证",
                                                        "献血证",
                                                        "英语六级考试成绩报告单",
                                                        "英语四级考试成绩报告单"};
// Belongs to section 24 (a), which stands before the general medical rule. A title such as 医院体检报告
// meets both, since it ends in 体检报告 and contains 医院.
inline constexpr std::string_view kPhysicalExamEnds[] = {
    "体检报告", "体检报告书", "体检报告单", "体检报告首页", "体检报告表", "体格检查表"};
// Tested on the head that medicalHead cuts off, not on the full title: 住院费用单据(复印件) ends in a
// bracket, but its head ends in 单据.
inline constexpr std::string_view kBillHeadEnds[] = {"单", "单据"};
inline constexpr std::string_view kReportOrScanWords[] = {"报告", "扫描"};
// 检验报告 and 检查报告 are also kinds of the general report section, so they need a word from
// kMedicalPlaceWords here: 生化检验报告 enters through 生化, 消防检查报告 does not enter.
inline constexpr std::string_view kLabReportWords[] = {"检验报告", "检查报告", "影像报告"};
// 病 and 医 are single characters and match inside longer words such as 医学 or 疾病. They are used
// together with kLabReportWords, not alone.
inline constexpr std::string_view kMedicalPlaceWords[] = {"病", "医", "放射", "生化"};
// Both words are in kMedicalKeywords too, which brings the title in; here they select the label
// 医疗诊断报告.
inline constexpr std::string_view kDiagnosisReportWords[] = {"诊断报告", "会诊报告"};

}  // namespace ClassifierEngineV2
