// Table rows for the label rules: a title, the three labels the full pass
// gives it, and the section and rule that decide it.
#pragma once

#include <cstddef>

#include <gtest/gtest.h>

#include "rules/labels/label_engine.h"

namespace ClassifierEngineV2 {

struct LabelCase {
  const char* title;
  const char* l1;
  const char* l2;
  const char* l3;
  int section;
  char rule;
};

inline constexpr const char* U = "unknown";

// Runs every row through the whole chain and checks labels and deciding rule.
template <std::size_t N>
void expectCases(const LabelCase (&cases)[N]) {
  for (const LabelCase& c : cases) {
    LabelMap labels;
    const SectionHit hit = get_multi_level_labels_traced(c.title, labels);
    EXPECT_EQ(labels.at("label_l1"), c.l1) << "title: " << c.title;
    EXPECT_EQ(labels.at("label_l2"), c.l2) << "title: " << c.title;
    EXPECT_EQ(labels.at("label_l3"), c.l3) << "title: " << c.title;
    EXPECT_EQ(hit.section, c.section) << "title: " << c.title;
    EXPECT_EQ(hit.rule, c.rule) << "title: " << c.title;
  }
}

}  // namespace ClassifierEngineV2
