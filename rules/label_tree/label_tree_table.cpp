#include "rules/label_tree/label_tree_rules.h"

namespace ClassifierEngineV2 {
namespace label_tree {
namespace {

// The category groups in decision order. A title that no category takes
// keeps three "unknown" labels.
constexpr GroupFn kChain[] = {
    slogan_bid_medical_and_approval_categories,
    study_report_notice_and_statement_categories,
    explanation_certification_and_confirmation_categories,
    declaration_survey_record_and_plan_categories,
    picture_drawing_legal_and_exam_categories,
    receipt_signature_certificate_and_identity_categories,
    ticket_letter_voucher_and_bill_categories,
    bank_contract_document_and_notice_categories,
    kept_label_and_table_categories,
};

}  // namespace

CategoryChain label_tree_chain() { return {kChain, sizeof(kChain) / sizeof(kChain[0])}; }

}  // namespace label_tree
}  // namespace ClassifierEngineV2
