#include <string>

#include <gtest/gtest.h>

#include "rules/labels/label_engine.h"

namespace ClassifierEngineV2 {
namespace {

// The labels are reset before the rules run: a title handed in from the very
// map being filled must still be read as it was.
TEST(LabelPass, TitleTakenFromTheLabelMapIsReadBeforeTheReset) {
  const std::string title = "某公司的租赁协议书";
  LabelMap expected;
  get_multi_level_labels(title, expected);
  ASSERT_NE(expected.at("label_l1"), "unknown");

  LabelMap labels;
  labels["label_l1"] = title;
  get_multi_level_labels(labels["label_l1"], labels);
  EXPECT_EQ(labels, expected);
}

}  // namespace
}  // namespace ClassifierEngineV2
