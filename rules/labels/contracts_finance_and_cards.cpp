// Sections 11 to 19: contracts and agreements, IOUs, invoices, tickets and
// bills, receipts, accounting vouchers, bank statements, bank and social
// security cards.
#include "rules/labels/label_engine.h"
#include "rules/labels/study_contract_and_finance_lists.h"

namespace ClassifierEngineV2 {

namespace {

using namespace rule_chain;

// Section 11.
constexpr std::string_view kContractHeadVeto[] = {"单", "单据"};
// Endings that let a title name its own contract kind when no entry of kContractTypes occurs in
// it.
constexpr std::string_view kContractWordEnds[] = {"合同", "合同书", "协议", "协议书"};
constexpr std::string_view kQuoteContract = "报价单/合同";
constexpr std::string_view kQuoteContractLabel = "报价合同";

// Section 12.
constexpr std::string_view kIouEnds[] = {"借据", "借条", "欠条"};

// Section 13.
constexpr std::string_view kInvoiceEnds[] = {
    "发票", "发票联", "发票)", "发票)", "发票报销单", "出租汽车统一车票", "invoice", "receipt"};
constexpr std::string_view kVatInvoice[] = {"增值税"};
constexpr std::string_view kUsedCarInvoice[] = {"二手车销售统一发票"};
constexpr std::string_view kVehicleInvoice[] = {"机动车销售统一发票"};
constexpr std::string_view kFixedInvoice[] = {"定额发票"};
constexpr std::string_view kTaxiInvoice[] = {"出租车发票", "出租车专用发票", "出租汽车统一车票",
                                             "出租车机打发票"};
constexpr std::string_view kInvoiceWord[] = {"invoice"};
constexpr std::string_view kReceiptWord[] = {"receipt"};
constexpr ChainLine kInvoiceKinds[] = {
    {tHas(kVatInvoice), "增值税发票"},
    {tHas(kUsedCarInvoice), "二手车销售统一发票"},
    {tHas(kVehicleInvoice), "机动车销售统一发票"},
    {tHas(kFixedInvoice), "定额发票"},
    {tHas(kTaxiInvoice), "出租车发票"},
    {tHas(kInvoiceWord), "invoice"},
    {tHas(kReceiptWord), "receipt"},
};

// Section 14.
constexpr std::string_view kMedicalTicketWords[] = {"医疗", "门诊", "住院"};
constexpr std::string_view kMedicalTicket = "医疗票据";
constexpr std::string_view kOutpatientTicket = "门诊收费票据";
constexpr std::string_view kOutpatientLabel = "医疗门诊收费票据";
constexpr std::string_view kInpatientTicket = "住院收费票据";
constexpr std::string_view kInpatientLabel = "住院收费票据";
constexpr std::string_view kPaymentTicketWords[] = {"支付票据", "支付成功票据", "支付记录票据"};
constexpr std::string_view kPaymentTicket = "支付记录票据";
constexpr std::string_view kNonTaxWord = "非税收入";
constexpr std::string_view kNonTaxTicket = "非税收入票据";
constexpr std::string_view kTicketKinds[] = {"购物小票", "销售小票", "支票", "支票存根", "汇票",
                                             "电影票",   "演出票",   "门票", "登机牌",   "火车票"};

// Section 15.
constexpr std::string_view kReceiptEnds[] = {"收据", "收据联"};
// Titles that say nothing beyond the section label; receiptLevel2 compares them whole, unlike
// kCompanyReceiptEnds, which it compares as endings.
constexpr std::string_view kReceiptGeneric[] = {"收据联", "收据"};
constexpr std::string_view kCompanyReceiptEnds[] = {"公司收据", "公司收据联"};

// Section 16.
constexpr std::string_view kBookkeepingVoucherEnds[] = {"记账凭证", "记账凭证封面", "记账凭证1",
                                                        "记帐凭证"};
constexpr std::string_view kVoucherEnds[] = {"凭证", "凭证封面", "凭证簿"};

// Section 17.
constexpr std::string_view kStatementFrom = "帐";
constexpr std::string_view kStatementTo = "账";
constexpr std::string_view kAccountWords[] = {"银行", "借记卡账户", "个人账户交易", "对公"};
constexpr std::string_view kDetailWord[] = {"明细"};
constexpr std::string_view kBankRecordEnds[] = {"银行交易记录", "银行交易流水"};
constexpr std::string_view kStatementExcept[] = {"银行流水"};

// Section 18.
constexpr std::string_view kBankCardExcept[] = {"银行卡"};

// Section 19.
constexpr std::string_view kSocialCardEnds[] = {"社保卡",           "社会保障卡",
                                                "社会保障(市民)卡", "居民服务一卡通",
                                                "社会保障市民卡",   "社会保障一卡通"};
// The trailing hyphen is part of each entry, so text directly after the card name does not match
// here.
constexpr std::string_view kSocialCardStarts[] = {"社保卡-", "社会保障卡-", "社会保障(市民)卡-"};
constexpr std::string_view kCityCardEnd = "一卡通";
constexpr std::string_view kSocialCardExcept[] = {"社保卡"};

// A trailing bracket part, then a trailing "-" part after "合同-", cut off.
std::string_view contractCut(std::string_view t) {
  std::string_view c = t;
  // The bracket goes before the hyphen part, which lets both be removed: 购销合同-甲(副本) becomes 购销合同-甲
  // and then 购销合同. A title that starts with its last bracket is left whole, so the cut never
  // empties it.
  if (endsWithSv(c, ")") && c.find('(') != std::string_view::npos) {
    const std::size_t p = c.rfind('(');
    if (p > 0) c = c.substr(0, p);
  }
  // Cuts at the last hyphen only, so 劳动合同-甲-乙 keeps 劳动合同-甲. The result is a view into the caller's
  // text and must not outlive it.
  if (!c.empty() && c.find("合同-") != std::string_view::npos) {
    const std::size_t p = c.rfind('-');
    if (p != std::string_view::npos && p > 0) c = c.substr(0, p);
  }
  return c;
}

// Accepts a title that ends in a contract suffix once its additions are cut off. Failing that, the
// uncut title may carry the suffix, provided the part before its first bracket does not end as a 单
// or 单据. The cut text is tested with endsWithList because tHits describes the full title.
bool contractEntry(const RuleInput& in) {
  const std::string& t = in.t;
  if (endsWithList(contractCut(t), kContractSuffixes)) return true;
  if (!in.tHits->endsWith(kContractSuffixes)) return false;
  const std::size_t p = t.find('(');
  // With no bracket, or with one at the very start, there is no separate head and the whole title
  // is tested.
  const std::string_view head =
      (p != std::string::npos && p > 0) ? std::string_view(t).substr(0, p) : std::string_view(t);
  return !endsWithList(head, kContractHeadVeto);
}

// t with "合同书" and "协议书" shortened and a long enough part after one
// "公司" kept alone.
std::string contractName(const std::string& t) {
  // The long forms are shortened first, so the length check below sees the shortened name and both
  // spellings of a contract give the same label.
  std::string name = t;
  string_replace(name, "合同书", "合同");
  string_replace(name, "协议书", "协议");
  if (name.find("公司") != std::string::npos) {
    std::vector<std::string> parts = string_split(name, "公司");
    // The size is in bytes, and a Chinese character takes three in UTF-8, so 12 means four
    // characters. 甲方公司房屋租赁合同 is reduced to 房屋租赁合同 (18 bytes), but 某公司合同 stays whole because 合同 is
    // 6 bytes. A second 公司 gives three parts and also keeps the name whole.
    if (parts.size() == 2 && parts[1].size() >= 12) name = std::move(parts[1]);
  }
  return name;
}

// Tries a known contract kind, then the combined quote and contract wording, then the title
// itself. A purely generic title such as those in kGenericContractWords gets no second label from
// the last step.
void contractLevel2(const RuleInput& in, LabelSet& out) {
  const std::string& t = in.t;
  const int hit = in.tHits->firstContained(kContractTypes);
  if (hit >= 0) {
    const std::string_view kind = kContractTypes[hit];
    out.l2 = std::string(kind);
    std::string name = contractName(t);
    // The third label is written only when the name adds something to the kind, so the two levels
    // do not repeat each other.
    if (name != kind) out.l3 = std::move(name);
  } else if (t.find(kQuoteContract) != std::string::npos) {
    out.l2 = std::string(kQuoteContractLabel);
  } else if (in.tHits->endsWith(kContractWordEnds) && !in.tHits->equals(kGenericContractWords)) {
    out.l2 = contractName(t);
  }
}

// The branches exclude one another, and medical words come first: 非税收入医疗票据 becomes 医疗票据, not
// 非税收入票据. 门诊收费票据 gets 医疗票据 and, below it, 医疗门诊收费票据. If nothing matches, the second label is left
// as it was.
void ticketLevel2(const RuleInput& in, LabelSet& out) {
  const std::string& t = in.t;
  if (in.tHits->contains(kMedicalTicketWords)) {
    out.l2 = std::string(kMedicalTicket);
    // Both may occur; the inpatient label is written last and stands.
    if (t.find(kOutpatientTicket) != std::string::npos) out.l3 = std::string(kOutpatientLabel);
    if (t.find(kInpatientTicket) != std::string::npos) out.l3 = std::string(kInpatientLabel);
  } else if (in.tHits->contains(kPaymentTicketWords)) {
    out.l2 = std::string(kPaymentTicket);
  } else if (t.find(kNonTaxWord) != std::string::npos) {
    out.l2 = std::string(kNonTaxTicket);
  } else {
    const int hit = in.tHits->firstContained(kTicketKinds);
    if (hit >= 0) out.l2 = std::string(kTicketKinds[hit]);
  }
}

void receiptLevel2(const RuleInput& in, LabelSet& out) {
  // A bare receipt, or one that merely puts a company name in front, has no kind worth recording,
  // so level 2 is not touched. Others, such as 押金收据, become their own second label.
  if (in.tHits->equals(kReceiptGeneric) || in.tHits->endsWith(kCompanyReceiptEnds)) return;
  out.l2 = in.t;
}

// Brings the variant character 帐 to 账, so that 银行对帐单 becomes 银行对账单 and the statement lists need
// one spelling. It works on a copy and leaves the title itself unchanged.
std::string statementCopy(const std::string& t) {
  std::string s = t;
  string_replace(s, std::string(kStatementFrom), std::string(kStatementTo));
  return s;
}

// The lists the named functions above test.
constexpr KeywordView kNamedRuleLists[] = {
    kContractSuffixes,     kContractTypes,      kContractWordEnds,
    kGenericContractWords, kMedicalTicketWords, kPaymentTicketWords,
    kTicketKinds,          kReceiptGeneric,     kCompanyReceiptEnds};

// Section 17 tests the copy with "帐" written "账".
constexpr Condition kStatementTest = derivedHas(kBankStatementNames) ||
                                     (derivedHas(kAccountWords) && derivedHas(kDetailWord)) ||
                                     derivedIs(kFinanceRecordNames) || derivedEnds(kBankRecordEnds);

constexpr SectionRule kRules[] = {
    {11, 0, "合同协议", entryFn(contractEntry), level2Fn(contractLevel2)},
    {12, 0, "借据/借条/欠条", tEnds(kIouEnds), noLevel2()},
    {13, 0, "发票", tEnds(kInvoiceEnds), chain(kInvoiceKinds)},
    {14, 0, "票据", tEnds(kTicketSuffixes), level2Fn(ticketLevel2)},
    {15, 0, "收据", tEnds(kReceiptEnds), level2Fn(receiptLevel2)},
    {16, 'a', "凭证类文档(xx凭证)", tEnds(kBookkeepingVoucherEnds), fixedLabel("记账凭证")},
    {16, 'b', "凭证类文档(xx凭证)", tEnds(kVoucherEnds), noLevel2()},
    {17, 0, "银行流水", kStatementTest, copyTitleUnless(kStatementExcept).onDerived(),
     statementCopy},
    {18, 0, "银行卡", tEnds(kBankCardNames), copyTitleUnless(kBankCardExcept)},
    {19, 0, "社保卡",
     tEnds(kSocialCardEnds) || tStarts(kSocialCardStarts) ||
         (tEnds(kCityCardEnd) && tStarts(kProvinceNames)),
     copyTitleUnless(kSocialCardExcept)},
};

}  // namespace

SectionGroup contract_finance_and_card_sections() { return SectionGroup(kRules, kNamedRuleLists); }

}  // namespace ClassifierEngineV2
