// Title normalisation: the title the whole title path works with, and the
// label-tree cut of the lower-cased working copy. Declared in title_rules.h.
#pragma once

#include "rules/title_rules.h"
