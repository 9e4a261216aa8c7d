/*
 * Supplies this section group as a default-constructed SectionGroup, adding nothing to it.
 */
#include "rules/label_engine.h"

namespace ClassifierEngineV2 {

SectionGroup sections_20_24() { return SectionGroup(); }

}  // namespace ClassifierEngineV2
