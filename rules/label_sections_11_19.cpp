/*
 * Supplies this section group as a default-constructed SectionGroup, adding nothing to it.
 */
#include "rules/label_engine.h"

namespace ClassifierEngineV2 {

SectionGroup sections_11_19() { return SectionGroup(); }

}  // namespace ClassifierEngineV2
