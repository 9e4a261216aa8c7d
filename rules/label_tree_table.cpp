#include "rules/label_tree_rules.h"

namespace ClassifierEngineV2 {
namespace label_tree {
namespace {

// The category groups in decision order. A title that no category takes
// keeps three "unknown" labels.
constexpr GroupFn kChain[] = {
    categories_01_05,
};

}  // namespace

CategoryChain label_tree_chain() { return {kChain, sizeof(kChain) / sizeof(kChain[0])}; }

}  // namespace label_tree
}  // namespace ClassifierEngineV2
