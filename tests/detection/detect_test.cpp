// Detection end to end: a model built from in-memory members runs a small
// network that marks red and blue pixels, and the boxes come back as output
// items in page coordinates.
#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <opencv2/imgproc.hpp>

#include "detection/src/base/polygon.h"
#include "detection/src/core/object_detector.h"
#include "detection/src/wrap/thalvox.h"

namespace Thalvox {
namespace {

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class LoadedModel {
 public:
  LoadedModel(const std::string& network, const std::string& config) {
    texts_["config.yaml"] = config;
    texts_["labels.txt"] = "red\nblue\n";
    texts_["detection.mnn"] = ReadFile(std::string(DETECTION_MODEL_NETWORKS "/") + network);
    std::map<std::string, const void*> data;
    std::map<std::string, unsigned int> sizes;
    for (const auto& entry : texts_) {
      data[entry.first] = entry.second.data();
      sizes[entry.first] = static_cast<unsigned int>(entry.second.size());
    }
    model_ = std::make_unique<Model>(data, sizes, 0);
  }
  const Model& model() const { return *model_; }
  Model& model() { return *model_; }

 private:
  std::map<std::string, std::string> texts_;
  std::unique_ptr<Model> model_;
};

std::string Config(const std::string& method, int insize) {
  return "detection:\n  DEVICE: cpu\n  DET_METHOD: " + method +
         "\n  DET_THRESH: 0.5\n  DET_INSIZE: " + std::to_string(insize) + "\n  CLASSES: labels\n";
}

const cv::Scalar kRed(0, 0, 255);
const cv::Scalar kBlue(255, 0, 0);

// A filled rectangle, its class, and the margin by which segmentation boxes
// grow on every side: the whole part of the square root of the shortest
// heat-map side, in page pixels.
struct Mark {
  cv::Rect rect;
  cv::Scalar colour;
  int label;
  int margin;
};

cv::Mat Page(cv::Size size, const std::vector<Mark>& marks) {
  cv::Mat page(size, CV_8UC3, cv::Scalar(255, 255, 255));
  for (const Mark& mark : marks) cv::rectangle(page, mark.rect, mark.colour, cv::FILLED);
  return page;
}

// Each mark is found once, with its class and a box within two pixels of its
// corners moved out by the margin, nearest-to-origin corner first.
void ExpectMarks(std::vector<OutputItem> items, const std::vector<Mark>& marks) {
  ASSERT_EQ(items.size(), marks.size());
  std::sort(items.begin(), items.end(),
            [](const OutputItem& a, const OutputItem& b) { return a.label_id < b.label_id; });
  for (size_t i = 0; i < marks.size(); ++i) {
    SCOPED_TRACE(i);
    const OutputItem& item = items[i];
    const cv::Rect& r = marks[i].rect;
    const int m = marks[i].margin;
    EXPECT_EQ(item.label_id, marks[i].label);
    EXPECT_GT(item.score, 0.99f);
    EXPECT_FALSE(item.flag);
    EXPECT_TRUE(item.text.empty());
    ASSERT_EQ(item.points.size(), 8u);
    const int left = r.x - m;
    const int top = r.y - m;
    const int right = r.x + r.width - 1 + m;
    const int bottom = r.y + r.height - 1 + m;
    const int corners[4][2] = {{left, top}, {right, top}, {right, bottom}, {left, bottom}};
    for (int k = 0; k < 4; ++k) {
      EXPECT_NEAR(item.points[2 * k], corners[k][0], 2) << "corner " << k;
      EXPECT_NEAR(item.points[2 * k + 1], corners[k][1], 2) << "corner " << k;
    }
  }
}

TEST(DetectTest, SegmentationBoxesOnTheWholePage) {
  LoadedModel loaded("colour_marker.onnx", Config("tcbp", 640));
  // Heat-map boxes of 99 x 49 and 79 x 49 pixels: margin 7 at half scale.
  const std::vector<Mark> marks = {{cv::Rect(100, 60, 200, 100), kRed, 0, 14},
                                   {cv::Rect(400, 300, 160, 100), kBlue, 1, 14}};
  const cv::Mat page = Page(cv::Size(640, 480), marks);
  std::vector<OutputItem> items(5);  // reused and cut to the boxes found
  TimeCosts times;
  Detect(loaded.model(), RuntimeConfig(), page, items, times);
  ExpectMarks(items, marks);
  EXPECT_GT(times.total_ms, 0.0f);

  // A page scaled down by pre-processing maps back to page coordinates.
  const std::vector<Mark> large = {{cv::Rect(200, 120, 400, 200), kRed, 0, 28},
                                   {cv::Rect(800, 600, 320, 200), kBlue, 1, 28}};
  Detect(loaded.model(), RuntimeConfig(), Page(cv::Size(1280, 960), large), items, times);
  ASSERT_EQ(items.size(), 2u);
  std::sort(items.begin(), items.end(),
            [](const OutputItem& a, const OutputItem& b) { return a.label_id < b.label_id; });
  EXPECT_NEAR(items[0].points[0], 200 - 28, 4);
  EXPECT_NEAR(items[0].points[1], 120 - 28, 4);
  EXPECT_NEAR(items[1].points[4], 1119 + 28, 4);
  EXPECT_NEAR(items[1].points[5], 799 + 28, 4);
}

bool SameItems(const std::vector<OutputItem>& a, const std::vector<OutputItem>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (a[i].points != b[i].points || a[i].score != b[i].score || a[i].label_id != b[i].label_id ||
        a[i].flag != b[i].flag) {
      return false;
    }
  }
  return true;
}

// A model that has run pages of other sizes, whose buffers it keeps, finds
// exactly the items that a fresh model finds.
TEST(DetectTest, HeatMapItemsDoNotDependOnEarlierPages) {
  const std::vector<Mark> marks = {{cv::Rect(100, 60, 200, 100), kRed, 0, 14},
                                   {cv::Rect(400, 300, 160, 100), kBlue, 1, 14}};
  const cv::Mat page = Page(cv::Size(640, 480), marks);
  const cv::Mat tall = Page(cv::Size(300, 700), {{cv::Rect(20, 500, 200, 90), kBlue, 1, 0}});
  const cv::Mat wide = Page(cv::Size(1280, 960), {{cv::Rect(50, 50, 900, 300), kRed, 0, 0}});
  TimeCosts times;
  std::vector<OutputItem> fresh;
  {
    LoadedModel loaded("colour_marker.onnx", Config("tcbp", 640));
    Detect(loaded.model(), RuntimeConfig(), page, fresh, times);
  }
  ExpectMarks(fresh, marks);
  LoadedModel loaded("colour_marker.onnx", Config("tcbp", 640));
  for (const cv::Mat* before : {&tall, &wide, &page}) {
    std::vector<OutputItem> other, again;
    Detect(loaded.model(), RuntimeConfig(), *before, other, times);
    Detect(loaded.model(), RuntimeConfig(), page, again, times);
    EXPECT_TRUE(SameItems(again, fresh));
  }
  // Pre-processing reads an unchanged page in place and leaves it as it was.
  EXPECT_EQ(cv::norm(page, Page(cv::Size(640, 480), marks), cv::NORM_INF), 0.0);
}

// The short-side strategy turns a landscape page a quarter turn and pads the
// turned image at its right; turning the maps back must not move the boxes.
TEST(DetectTest, TurnedPagesGiveBoxesOnThePageContent) {
  LoadedModel loaded("dark_marker.onnx", Config("tcbp", 600));
  RuntimeConfig runtime;
  runtime.resize_strategy = "resize_by_short";
  // 800 x 400 at scale 1.5 turns into 1200 rows of 600 columns, padded by 40
  // columns to 640. The 200 x 80 mark is 150 x 60 map pixels; the box grows
  // by 7 map pixels (the root of 60 - 1 = 59), 9 page pixels at the scale.
  const cv::Mat page =
      Page(cv::Size(800, 400), {{cv::Rect(100, 100, 200, 80), cv::Scalar(0, 0, 0), 0, 0}});
  std::vector<OutputItem> items;
  TimeCosts times;
  ASSERT_TRUE(Detect(loaded.model(), runtime, page, items, times));
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0].points, (std::vector<int>{91, 91, 308, 91, 308, 188, 91, 188}));

  // A turned page whose turned width is a multiple of the stride has no
  // padding to undo: with an input size of 512 the page turns into 512
  // columns at scale 1.28, and its box is what it always was.
  LoadedModel even("dark_marker.onnx", Config("tcbp", 512));
  ASSERT_TRUE(Detect(even.model(), runtime, page, items, times));
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0].points, (std::vector<int>{89, 89, 309, 89, 309, 189, 89, 189}));

  // Regression boxes are never turned back: the padding does not move them.
  LoadedModel regression("regression_stub.onnx", Config("east", 600));
  ASSERT_TRUE(Detect(regression.model(), runtime, page, items, times));
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0].points, (std::vector<int>{7, 13, 73, 13, 73, 40, 7, 40}));
}

TEST(DetectTest, SegmentationOnStripsStitchesTallPages) {
  LoadedModel loaded("colour_marker.onnx", Config("tcbp_class_agnostic", 640));
  // The blue mark runs through several strips and their overlaps.
  // Heat-map boxes of 79 x 39 and 59 x 149 pixels: margins 6 and 7.
  const std::vector<Mark> marks = {{cv::Rect(40, 100, 160, 80), kRed, 0, 12},
                                   {cv::Rect(100, 500, 120, 300), kBlue, 1, 14}};
  RuntimeConfig runtime;
  runtime.split = true;
  runtime.split_size = 256;
  runtime.split_overlap = 64;
  runtime.fixed_insize = 900;  // no resizing of the 900-row page
  std::vector<OutputItem> items;
  TimeCosts times;
  Detect(loaded.model(), runtime, Page(cv::Size(320, 900), marks), items, times);
  ExpectMarks(items, marks);
}

TEST(DetectTest, RegressionBoxes) {
  LoadedModel loaded("regression_stub.onnx", Config("east", 640));
  std::vector<OutputItem> items;
  TimeCosts times;
  Detect(loaded.model(), RuntimeConfig(), Page(cv::Size(640, 480), {}), items, times);
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0].points, (std::vector<int>{10, 20, 110, 20, 110, 60, 10, 60}));
  EXPECT_EQ(items[0].label_id, 0);
  EXPECT_FLOAT_EQ(items[0].score, 0.9f);
}

TEST(DetectTest, MethodsWithoutPredictionYieldNoItems) {
  struct Case {
    std::string method;
    std::string output;
  };
  const std::vector<Case> cases = {
      {"abcnet", "Algo NOT Supported: abcnet\n"},
      {"ctpn", "Algo NOT Supported: ctpn\n"},
      {"dbnet",
       "\nsrc/core/object_detector:110\n detection method dbnet not found!\n"
       "Algo NOT Supported: dbnet\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.method);
    LoadedModel loaded("regression_stub.onnx", Config(c.method, 640));
    std::vector<OutputItem> items(3);
    TimeCosts times;
    float previous = times.total_ms;
    for (int call = 0; call < 2; ++call) {
      testing::internal::CaptureStdout();
      Detect(loaded.model(), RuntimeConfig(), Page(cv::Size(64, 64), {}), items, times);
      EXPECT_EQ(testing::internal::GetCapturedStdout(), c.output);
      EXPECT_TRUE(items.empty());
      EXPECT_GT(times.total_ms, previous);  // counted, never reset
      previous = times.total_ms;
    }
  }
}

TEST(DetectTest, BatchFormLeavesTheListsAlone) {
  LoadedModel loaded("colour_marker.onnx", Config("tcbp", 640));
  std::vector<std::vector<OutputItem>> lists(1, std::vector<OutputItem>(2));
  TimeCosts times;
  times.total_ms = 5.0f;
  Detect(loaded.model(), RuntimeConfig(), std::vector<cv::Mat>{Page(cv::Size(64, 64), {})}, lists,
         times);
  ASSERT_EQ(lists.size(), 1u);
  EXPECT_EQ(lists[0].size(), 2u);
  EXPECT_GE(times.total_ms, 5.0f);
}

// A network the runtime refused leaves the model without a detector: both
// forms answer without detecting, the items stay as they were and the time
// is still counted.
TEST(DetectTest, ModelWithoutDetectorLeavesTheItemsAlone) {
  LoadedModel refused("no_such_network.onnx", Config("tcbp", 640));
  ASSERT_EQ(refused.model().detector, nullptr);
  std::vector<OutputItem> items(2);
  items[0].label_id = 7;
  TimeCosts times;
  times.total_ms = 5.0f;
  EXPECT_FALSE(Detect(refused.model(), RuntimeConfig(), Page(cv::Size(64, 64), {}), items, times));
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[0].label_id, 7);
  EXPECT_GE(times.total_ms, 5.0f);

  std::vector<std::vector<OutputItem>> lists(1, std::vector<OutputItem>(2));
  Detect(refused.model(), RuntimeConfig(), std::vector<cv::Mat>{Page(cv::Size(64, 64), {})}, lists,
         times);
  ASSERT_EQ(lists.size(), 1u);
  EXPECT_EQ(lists[0].size(), 2u);
}

TEST(ObjectDetectorTest, TranscribesThePolygonsAlreadyInTheList) {
  ObjectDetector detector(nullptr);
  detector.InitCodec({"<blank>", "a", "b"});
  detector.InitConfig({{"DEVICE", "cpu"},
                       {"DET_METHOD", "abcnet"},
                       {"DET_THRESH", "0.5"},
                       {"DET_INSIZE", "640"},
                       {"BACKEND", ""}});
  std::vector<Polygon> polygons(2);
  polygons[0].indexes = {1, 1, 0, 2, 7};  // repeats collapse, unknown indexes drop
  testing::internal::CaptureStdout();
  detector.Predict(Page(cv::Size(64, 64), {}), polygons);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "Algo NOT Supported: abcnet\n");
  ASSERT_EQ(polygons.size(), 2u);
  EXPECT_EQ(polygons[0].texts, (std::vector<std::string>{"a", "b"}));
  EXPECT_TRUE(polygons[1].texts.empty());
}

TEST(OutputItemTest, PolygonConversion) {
  LoadedModel loaded("colour_marker.onnx", Config("tcbp", 640));
  Model& model = loaded.model();
  model.attribute_names = {"colour", "size"};

  Polygon first(std::vector<float>{12.5f, -3.5f, 20.4f, 0.5f, 19.6f, -0.5f, 2.49f, 7.0f}, 0.75f, 1);
  first.flag = 2;
  first.attributes = {{3, 0.5f}, {1, 0.25f}, {9, 9.0f}};  // the third has no name
  first.texts = {"ab", "c"};
  Polygon second(std::vector<float>{0, 0, 4, 0, 4, 4, 0, 4, 1e12f, -1e12f}, 0.5f, 0);

  std::vector<OutputItem> items(5);
  items[0].attributes["kept"] = {7, 7.0f};
  PolygonToOutputItem({first, second}, items, model);
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[0].points, (std::vector<int>{13, -4, 20, 1, 20, -1, 2, 7}));
  EXPECT_EQ(items[0].label_id, 1);
  EXPECT_EQ(items[0].score, 0.75f);
  EXPECT_TRUE(items[0].flag);
  EXPECT_EQ(items[0].text, "abc");
  const std::map<std::string, std::pair<int, float>> attributes = {
      {"colour", {3, 0.5f}}, {"kept", {7, 7.0f}}, {"size", {1, 0.25f}}};
  EXPECT_EQ(items[0].attributes, attributes);
  // Ten coordinates give ten entries; values beyond int saturate.
  EXPECT_EQ(items[1].points,
            (std::vector<int>{0, 0, 4, 0, 4, 4, 0, 4, 2147483647, -2147483647 - 1}));
  EXPECT_FALSE(items[1].flag);
  EXPECT_TRUE(items[1].text.empty());
}

}  // namespace
}  // namespace Thalvox
