/*
 * Checks the rules that turn detector boxes into page flags, counts and a title position, without
 * running a network. apply_detections looks up the class names it needs, filters boxes by score
 * and area, and writes its verdict into a ClassifierOutput. The geometry helpers below it are
 * tested first, as they order the title corners and lower the table threshold. Many tests preset
 * record fields, which shows whether a rule overwrites a value or leaves it.
 */
#include "engine/detection_stage.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/engine_status.h"

namespace ClassifierEngineV2 {
namespace {

using Quad = std::vector<cv::Point_<float>>;

// A box's label_id is a position in this list. The rules find their classes by name, so the order
// is free as long as Label below matches it; "seal" stands for a class they ignore.
const std::vector<std::string> kClasses = {"title", "table", "handwritten", "formula", "seal"};
enum Label { kTitle = 0, kTable = 1, kHand = 2, kFormula = 3, kSeal = 4 };

// An upright box from (x, y) of w x h pixels, corners in clockwise order.
Thalvox::OutputItem box(int label, float score, int x, int y, int w, int h) {
  Thalvox::OutputItem item;
  item.label_id = label;
  item.score = score;
  // Corners are stored flat as x, y pairs, eight numbers for four corners.
  item.points = {x, y, x + w, y, x + w, y + h, x, y + h};
  return item;
}

TEST(PolygonHelpersTest, ReorderGivesTopLeftFirstClockwise) {
  const Quad corners = {{10, 5}, {10, 25}, {50, 5}, {50, 25}};
  const Quad expected = {{10, 5}, {50, 5}, {50, 25}, {10, 25}};
  // next_permutation visits all 24 orders only when it starts from the sorted one.
  std::vector<int> order = {0, 1, 2, 3};
  do {
    Quad in;
    for (int i : order) in.push_back(corners[static_cast<std::size_t>(i)]);
    // The leftover point must be gone afterwards, so reorder_geometric replaces the output instead
    // of appending.
    Quad out = {{1, 1}};
    reorder_geometric(in, out);
    EXPECT_EQ(out, expected) << order[0] << order[1] << order[2] << order[3];
  } while (std::next_permutation(order.begin(), order.end()));
}

TEST(PolygonHelpersTest, ReorderTallAndTiltedQuads) {
  struct Case {
    Quad in, out;
  };
  // Both inputs are the same 4 x 100 box with its corners listed in different orders, so they must
  // give one result.
  const Case cases[] = {
      // Tall and narrow: the steep branches of the order.
      {{{0, 0}, {0, 100}, {4, 0}, {4, 100}}, {{0, 0}, {4, 0}, {4, 100}, {0, 100}}},
      {{{4, 100}, {0, 100}, {4, 0}, {0, 0}}, {{0, 0}, {4, 0}, {4, 100}, {0, 100}}},
  };
  for (const Case& c : cases) {
    Quad out;
    reorder_geometric(c.in, out);
    EXPECT_EQ(out, c.out);
  }
}

TEST(PolygonHelpersTest, AreaAndSideTest) {
  // Two points enclose nothing and give 0; the next two checks show that the direction of travel
  // does not change the sign.
  EXPECT_EQ(poly_area({{0, 0}, {5, 5}}), 0.0f);
  EXPECT_EQ(poly_area({{0, 0}, {10, 0}, {10, 20}, {0, 20}}), 200.0f);
  EXPECT_EQ(poly_area({{0, 0}, {0, 20}, {10, 20}, {10, 0}}), 200.0f);
  // Triangles are taken absolute: a bow tie counts both halves.
  EXPECT_EQ(poly_area({{0, 0}, {10, 10}, {10, 0}, {0, 10}}), 100.0f);
  // Cross product of the first two points as seen from the third. Swapping them flips the sign,
  // which tells on which side a point lies.
  EXPECT_EQ(multiply({1, 0}, {0, 1}, {0, 0}), 1.0f);
  EXPECT_EQ(multiply({0, 1}, {1, 0}, {0, 0}), -1.0f);
}

TEST(PolygonHelpersTest, TableThresholdFallsWithTheLargerRelativeSide) {
  // Half as wide and a quarter as high as a 400 x 800 page: 0.2 - 1.3 * 0.5.
  const Quad wide = {{0, 0}, {400, 0}, {400, 100}, {0, 100}};
  // The arguments are rows, then columns: 400 / 800 = 0.5 for the width against 100 / 400 = 0.25
  // for the height. The expected value is rounded to float before the addition because the
  // comparison is exact.
  EXPECT_EQ(get_table_area_thres(wide, 400, 800, 0.2f), 0.2f + static_cast<float>(0.5 * -1.3));
  // Taller than wide relative to the page: the height ratio counts.
  const Quad tall = {{0, 0}, {80, 0}, {80, 300}, {0, 300}};
  // 300 / 400 = 0.75 for the height beats 80 / 800 = 0.1 for the width.
  EXPECT_EQ(get_table_area_thres(tall, 400, 800, 0.0f), static_cast<float>(0.75 * -1.3));
}

// GoogleTest builds a new fixture for each test, so record starts fresh. Tests needing several
// runs use local records instead, as results would otherwise mix.
class DetectionRulesTest : public ::testing::Test {
 protected:
  int apply(const std::vector<Thalvox::OutputItem>& items, int rows = 1000, int cols = 1000) {
    return apply_detections(items, kClasses, rows, cols, record);
  }
  ClassifierOutput record;
};

TEST_F(DetectionRulesTest, NoBoxes) {
  // Area and title are preset because an empty detection list must leave them alone, while counts
  // and flags are set and needVLM turns true for want of a title.
  record.handwrittenArea = 7.0f;
  record.titlePosition = {1, 2};
  ASSERT_EQ(apply({}), 0);
  EXPECT_TRUE(record.needVLM);
  EXPECT_EQ(record.numTable + record.numFormula + record.numHandwritten, 0);
  EXPECT_FALSE(record.hasTable);
  EXPECT_FALSE(record.hasFormula);
  EXPECT_FALSE(record.hasHandwritten);
  EXPECT_FALSE(record.isSpecificDoc);
  EXPECT_EQ(record.handwrittenArea, 7.0f);
  EXPECT_EQ(record.titlePosition, (std::vector<int32_t>{1, 2}));
}

TEST_F(DetectionRulesTest, MissingDetectionClassLeavesTheRecord) {
  for (const char* missing : {"table", "handwritten", "formula", "title"}) {
    std::vector<std::string> classes = kClasses;
    classes.erase(std::find(classes.begin(), classes.end(), missing));
    ClassifierOutput before;
    // The same record passes through all four failures and stays untouched, so the class check has
    // to come before the first write.
    EXPECT_EQ(apply_detections({box(0, 0.9f, 0, 0, 50, 50)}, classes, 100, 100, record),
              kDetectionClassesMissing)
        << missing;
    EXPECT_FALSE(record.needVLM);
    EXPECT_EQ(record.numTable, 0);
  }
}

TEST_F(DetectionRulesTest, TitleBoxes) {
  Thalvox::OutputItem title;
  title.label_id = kTitle;
  title.score = 0.9f;
  // The corners begin at the bottom right, (100, 40), so the stored position proves the reordering
  // to (20, 10) first.
  title.points = {100, 40, 20, 40, 20, 10, 100, 10};
  // One accepted title (a second at 0.5 does not count): its ordered corners.
  ASSERT_EQ(apply({title, box(kTitle, 0.5f, 0, 0, 30, 30)}), 0);
  EXPECT_EQ(record.titlePosition, (std::vector<int32_t>{20, 10, 100, 10, 100, 40, 20, 40}));
  EXPECT_FALSE(record.needVLM);

  ClassifierOutput two;
  // Two accepted titles leave no single position to report, so the record stays without one and
  // needVLM is set as if no title had been found.
  ASSERT_EQ(apply_detections({title, title}, kClasses, 1000, 1000, two), 0);
  EXPECT_TRUE(two.titlePosition.empty());
  EXPECT_TRUE(two.needVLM);
}

TEST_F(DetectionRulesTest, BoxAcceptance) {
  const float at_score = 0.35f;
  // The smallest float above the bound: the score must be strictly greater than 0.35, and a looser
  // comparison would fail the first case.
  const float above = std::nextafter(at_score, 1.0f);
  struct Case {
    const char* what;
    Thalvox::OutputItem item;
    int hand, formula, table;
  };
  // The area bounds are inclusive: 20 * 20 = 400 counts as handwriting and 21 * 19 = 399 does not,
  // with 1600 and 1599 doing the same for formulas. Tables have no minimum area. A NaN score fails
  // the comparison and is dropped, and label 9 must be skipped without indexing the five names.
  const Case cases[] = {
      {"handwriting at the score bound", box(kHand, at_score, 0, 0, 20, 20), 0, 0, 0},
      {"handwriting of area 400", box(kHand, above, 0, 0, 20, 20), 1, 0, 0},
      {"handwriting of area 399", box(kHand, 0.9f, 0, 0, 21, 19), 0, 0, 0},
      {"formula of area 1600", box(kFormula, above, 0, 0, 40, 40), 0, 1, 0},
      {"formula of area 1599", box(kFormula, 0.9f, 0, 0, 39, 41), 0, 0, 0},
      {"table of any size", box(kTable, above, 0, 0, 1, 1), 0, 0, 1},
      {"table at 0.3", box(kTable, 0.3f, 0, 0, 500, 500), 0, 0, 0},
      {"score not a number", box(kHand, NAN, 0, 0, 50, 50), 0, 0, 0},
      {"other class", box(kSeal, 0.9f, 0, 0, 50, 50), 0, 0, 0},
      {"class outside the list", box(9, 0.9f, 0, 0, 50, 50), 0, 0, 0},
  };
  for (const Case& c : cases) {
    ClassifierOutput r;
    ASSERT_EQ(apply_detections({c.item}, kClasses, 1000, 1000, r), 0) << c.what;
    EXPECT_EQ(r.numHandwritten, c.hand) << c.what;
    EXPECT_EQ(r.numFormula, c.formula) << c.what;
    EXPECT_EQ(r.numTable, c.table) << c.what;
  }
  Thalvox::OutputItem short_box = box(kTable, 0.9f, 0, 0, 10, 10);
  // Six numbers make three corners; a box without four is ignored, however good its score.
  short_box.points.resize(6);
  ASSERT_EQ(apply({short_box}), 0);
  EXPECT_EQ(record.numTable, 0);
}

TEST_F(DetectionRulesTest, Handwriting) {
  // Three boxes over more than half the page: counted, area kept, flag off.
  ASSERT_EQ(apply({box(kHand, 0.9f, 0, 0, 100, 60), box(kHand, 0.9f, 0, 60, 100, 30),
                   box(kHand, 0.9f, 0, 90, 50, 10)},
                  100, 100),
            0);
  EXPECT_EQ(record.numHandwritten, 3);
  // 6000 + 3000 + 500 = 9500 of 10000 pixels. The area is stored although the large share keeps
  // the flag off.
  EXPECT_EQ(record.handwrittenArea, 9500.0f);
  EXPECT_FALSE(record.hasHandwritten);

  // Three small boxes: the flag holds; two: neither flag nor area.
  ClassifierOutput three;
  // A preset that tells a written area from an untouched one: three boxes of 400 replace it with
  // 1200.
  three.handwrittenArea = 5.0f;
  const auto small = box(kHand, 0.9f, 0, 0, 20, 20);
  ASSERT_EQ(apply_detections({small, small, small}, kClasses, 1000, 1000, three), 0);
  EXPECT_TRUE(three.hasHandwritten);
  EXPECT_EQ(three.handwrittenArea, 1200.0f);
  ClassifierOutput two;
  two.handwrittenArea = 5.0f;
  // Set beforehand to show that two boxes actively clear the flag rather than merely leaving it.
  two.hasHandwritten = true;
  ASSERT_EQ(apply_detections({small, small}, kClasses, 1000, 1000, two), 0);
  EXPECT_FALSE(two.hasHandwritten);
  EXPECT_EQ(two.handwrittenArea, 5.0f);
}

TEST_F(DetectionRulesTest, Formulas) {
  struct Case {
    const char* what;
    std::vector<Thalvox::OutputItem> items;
    int rows, cols;
    bool hasFormula, specific;
  };
  const auto formula = box(kFormula, 0.9f, 0, 0, 40, 40);
  // A single formula needs to cover 80% of the page: 1600 of 41 * 50 = 2050 is about 0.78 and
  // falls short. From two formulas on hasFormula holds whatever their size, and isSpecificDoc
  // needs that coverage or five of them.
  const Case cases[] = {
      // 1600 / 2000 is exactly 0.8f, which reaches the double 0.8.
      {"one covering 80%", {formula}, 40, 50, true, true},
      {"one covering less", {formula}, 41, 50, false, false},
      {"two", {formula, formula}, 1000, 1000, true, false},
      {"four", {formula, formula, formula, formula}, 1000, 1000, true, false},
      {"five", {formula, formula, formula, formula, formula}, 1000, 1000, true, true},
  };
  for (const Case& c : cases) {
    ClassifierOutput r;
    ASSERT_EQ(apply_detections(c.items, kClasses, c.rows, c.cols, r), 0) << c.what;
    EXPECT_EQ(r.hasFormula, c.hasFormula) << c.what;
    EXPECT_EQ(r.isSpecificDoc, c.specific) << c.what;
    EXPECT_EQ(r.numFormula, static_cast<int>(c.items.size())) << c.what;
  }
}

TEST_F(DetectionRulesTest, TablesLowerTheThreshold) {
  // Half as wide and a quarter as high as the page: t = 0.2 - 0.65 < 0, so
  // any table area makes a table page.
  const auto wide = box(kTable, 0.9f, 0, 0, 500, 250);
  // The table covers 0.125 of the page, which would miss the default 0.2 if the threshold were not
  // lowered first.
  ASSERT_EQ(apply({wide}), 0);
  EXPECT_EQ(record.numTable, 1);
  EXPECT_TRUE(record.hasTable);

  // A small table stays below the default threshold of 0.2.
  ClassifierOutput small;
  // It covers 0.01, while the threshold only falls to 0.2 - 1.3 * 0.1 = 0.07.
  ASSERT_EQ(apply_detections({box(kTable, 0.9f, 0, 0, 100, 100)}, kClasses, 1000, 1000, small), 0);
  EXPECT_FALSE(small.hasTable);

  // The running threshold: a table covering 0.2 of the page lowers t by
  // 1.3 x 0.5; from a start of 0.9 only a second such table is enough.
  ClassifierOutput raised;
  // The field is the starting threshold, so a caller sets it before the call.
  raised.tableAreaThreshold = 0.7f;
  const auto first = box(kTable, 0.9f, 0, 0, 400, 500);  // m = 0.5: t = 0.05
  ASSERT_EQ(apply_detections({first}, kClasses, 1000, 1000, raised), 0);
  EXPECT_TRUE(raised.hasTable);
  ClassifierOutput higher;
  higher.tableAreaThreshold = 0.9f;  // t = 0.25 after one table: 0.2 is not enough
  ASSERT_EQ(apply_detections({first}, kClasses, 1000, 1000, higher), 0);
  EXPECT_FALSE(higher.hasTable);
  ClassifierOutput twice;
  twice.tableAreaThreshold = 0.9f;  // a second such table: t = -0.4
  ASSERT_EQ(apply_detections({first, first}, kClasses, 1000, 1000, twice), 0);
  EXPECT_EQ(twice.numTable, 2);
  EXPECT_TRUE(twice.hasTable);
}

TEST(DetectionStageTest, NeedsADetectionModel) {
  Engine engine;
  ClassifierOutput record;
  // An empty box list would turn this on, so false afterwards shows that the stage returned before
  // the rules ran.
  record.needVLM = false;
  EXPECT_EQ(engine.RunDetection(cv::Mat(10, 10, CV_8UC3), record), kNoDetectionModel);
  EXPECT_FALSE(record.needVLM);
}

}  // namespace
}  // namespace ClassifierEngineV2
