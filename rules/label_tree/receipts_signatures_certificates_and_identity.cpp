// Label tree categories 27 to 31: money receipts, signatures, certificates, identity papers and
// work tickets.
#include <string_view>

#include "rules/label_tree/category_lists.h"
#include "rules/label_tree/label_tree_rules.h"

namespace ClassifierEngineV2 {
namespace label_tree {
namespace {

constexpr std::string_view kReceiptLabels[] = {"借据/借条/欠条", "转账支付记录", "发票", "票据",
                                               "收据"};
// 领据 is listed here to admit the title and again in kReceiptWords to name it 收据, so a change to
// one list usually needs the other.
constexpr std::string_view kReceiptEnds[] = {"回单", "领据", "银行电子回执"};
constexpr std::string_view kReceiptWords[] = {"交易凭证", "领据"};
constexpr std::string_view kBankSlipEnds[] = {"回单", "银行电子回执"};
constexpr std::string_view kMedicalBillNames[] = {"门诊收费票据", "住院收费票据"};
constexpr std::string_view kPaymentRecordWords[] = {"支付记录", "支付票据", "支付成功",
                                                    "转账记录", "转账成功", "交易详情截图"};
constexpr std::string_view kSalesSlipWords[] = {"客票", "现金付出凭单", "消费清单", "消费账单",
                                                "收银单"};
// Title words and labels are interleaved on purpose of precedence: a title ending in 回单 becomes
// 银行回单 even under the label 发票, and 门诊收费票据 under the label 票据 becomes 发票 because kMedicalBillNames
// is tested before that label.
constexpr Rule kReceiptRules[] = {
    {l1Is("收据"), to("收据")},
    {tHas(kReceiptWords), to("收据")},
    {l1Is("借据/借条/欠条"), to("借据/借条/欠条")},
    {tHas("借记凭证"), to("借据/借条/欠条")},
    {tEnds(kBankSlipEnds), to("银行回单")},
    {tHas(kTreeBankReceiptNames), to("银行回单")},
    {l1Is("发票"), to("发票")},
    {tHas(kMedicalBillNames), to("发票")},
    {l1Is("转账支付记录"), to("转账支付记录")},
    {tHas(kPaymentRecordWords), to("转账支付记录")},
    {l1Is("票据"), to("票据")},
    {tHas(kSalesSlipWords), to("票据")},
};

// These are fragments, cut short to cover several wordings: 奖证书 matches 获奖证书, and 荣誉证 matches with
// or without a final 书.
constexpr std::string_view kHonourCertificateWords[] = {"荣誉证", "奖证书", "强证书", "体育竞赛"};
constexpr std::string_view kInspectionCertificateWords[] = {"检验证", "检定证"};
// The first matching row names the certificate, so a title that mentions both 毕业证 and 学位证 becomes
// 毕业证书.
constexpr Rule kCertificateRules[] = {
    {tHas("毕业证"), to("毕业证书")},
    {tHas("学位证"), to("学位证书")},
    {tHas(kHonourCertificateWords), to("荣誉证书")},
    {tHas("合格证"), to("合格证")},
    {tHas("授权证书"), to("授权证书")},
    {tHas("无偿献血证"), to("无偿献血证")},
    {tHas(kInspectionCertificateWords), to("检验证书")},
    {tHas("成晶油零售经营批准证书"), to("成晶油零售经营批准证书")},
};

constexpr std::string_view kIdentityLabels[] = {"社保卡", "证件"};
// 资格证 in the title outranks both labels. The last row accepts whatever is left and passes the
// incoming level-2 label through, so new rows belong above it.
constexpr Rule kIdentityRules[] = {
    {tHas("资格证"), to("资格证书")},
    {l1Is("社保卡"), to("社保卡")},
    {always(), copyL2()},
};

// Categories 28 and 31 need both of their conditions: 签名 counts only under the label 手写文档, and the
// ending 工作票 only while the level-1 label is still unknown. Categories 29 and 30 go by the label
// alone and use the title just to pick the kind.
constexpr Category kCategories[] = {
    {27,
     to("资金往来凭据"),
     l1Is(kReceiptLabels) || tHas(kTreeFundsFlowKeywords) || tEnds(kReceiptEnds),
     {},
     Veto::Fail,
     kReceiptRules},
    {28, to("签名"), l1Is("手写文档") && tHas("签名")},
    {29, to("证书"), l1Is("证书"), {}, Veto::Fail, kCertificateRules},
    {30, to("证件"), l1Is(kIdentityLabels), {}, Veto::Fail, kIdentityRules},
    {31, to("工作票"), l1Is("unknown") && tEnds("工作票")},
};

}  // namespace

CategoryGroup receipt_signature_certificate_and_identity_categories() {
  return CategoryGroup(kCategories);
}

}  // namespace label_tree
}  // namespace ClassifierEngineV2
