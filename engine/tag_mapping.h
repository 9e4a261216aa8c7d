// Maps a finished result record to the application's tag numbers.
#pragma once

#include <vector>

#include "engine/record/classifier_output.h"

namespace ClassifierEngineV2 {

// Appends the application's tags for out to tags (-1 alone when none apply)
// and clears or sets the record's handwriting, table, formula and
// specific-document flags on the way. Always 0.
int ParseDXTags(ClassifierOutput& out, std::vector<int>& tags);

// Appends app_tag::kCopy when the page is a copy, else id; marks the record as
// a specific document without handwriting, tables or formulas.
void insertCertificateID(ClassifierOutput& out, std::vector<int>& tags, int id);

}  // namespace ClassifierEngineV2
