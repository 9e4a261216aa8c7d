#include "rules/label_tree_rules.h"

namespace ClassifierEngineV2 {
namespace label_tree {
namespace {

// The category groups in decision order. A title that no category takes
// keeps three "unknown" labels.
constexpr GroupFn kChain[] = {
    categories_01_05, categories_06_09, categories_10_12, categories_13_19, categories_20_26,
    categories_27_31, categories_32_36, categories_37_42, categories_43,
};

}  // namespace

CategoryChain label_tree_chain() { return {kChain, sizeof(kChain) / sizeof(kChain[0])}; }

}  // namespace label_tree
}  // namespace ClassifierEngineV2
