// Marking a record as a specific document: a document kind with a tool of its
// own, whose handwriting, tables and formulas belong to the document and are
// not reported as page facts.
#pragma once

#include "engine/record/classifier_output.h"

namespace ClassifierEngineV2 {

// The page facts of the detection stage that a document kind may clear.
namespace page_fact {
using Set = unsigned;
inline constexpr Set kHandwriting = 1u << 0;
inline constexpr Set kTable = 1u << 1;
inline constexpr Set kFormula = 1u << 2;
inline constexpr Set kAll = kHandwriting | kTable | kFormula;
}  // namespace page_fact

// Clears the facts named in facts; the others keep their values.
inline void clearPageFacts(ClassifierOutput& out, page_fact::Set facts = page_fact::kAll) {
  if ((facts & page_fact::kHandwriting) != 0) out.hasHandwritten = false;
  if ((facts & page_fact::kTable) != 0) out.hasTable = false;
  if ((facts & page_fact::kFormula) != 0) out.hasFormula = false;
}

// Sets isSpecificDoc and clears the facts named in cleared (all of them
// unless the document kind keeps some).
inline void markSpecificDocument(ClassifierOutput& out, page_fact::Set cleared = page_fact::kAll) {
  clearPageFacts(out, cleared);
  out.isSpecificDoc = true;
}

}  // namespace ClassifierEngineV2
