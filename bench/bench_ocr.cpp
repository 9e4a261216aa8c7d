// Time per page of the OCR-text driver (joining, cleaning, counting and the
// keyword rules) over pages built from the rule examples, and on long pages.
#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/record/classifier_output.h"
#include "rules/ocr/ocr_driver.h"
#include "rules/ocr/ocr_text.h"

namespace {

using ClassifierEngineV2::ClassifierOutput;
using ClassifierEngineV2::OCRLine;

// Measures the OCR-text driver on ready-made pages, so no OCR or classifier runs here. A page
// pairs its text lines with a record whose ranking holds positions in this list, and the same list
// goes to workingV2 with the record, so both must use one order: the first name is 0 and the last
// 21. The builders make short example pages or long repeated ones, and runPages times the driver
// over a whole set. The cleaning step is also timed alone, on text joined beforehand.
const std::vector<std::string> kNames = {
    "合同",   "发票",   "试卷作业", "海外习题", "货运单据", "护照",       "身份证", "银行卡",
    "驾驶证", "行驶证", "社保卡",   "房产证",   "户口本",   "毕业证",     "学位证", "学生证",
    "结婚证", "离婚证", "名片",     "其他",     "其他证书", "四六级证书",
};

// Linear search for the position of a category name. An unknown name gives -1, which page() would
// store in the ranking without complaint, so a name used in an example must be spelled as in
// kNames.
int32_t idx(const std::string& name) {
  for (std::size_t i = 0; i < kNames.size(); ++i) {
    if (kNames[i] == name) return static_cast<int32_t>(i);
  }
  return -1;
}

struct Page {
  std::vector<OCRLine> lines;
  ClassifierOutput record;
};

// Keeps the ranking in the order given, without sorting, so callers list the highest score first.
// The lines are taken by value so that their strings can be moved into the page.
Page page(std::vector<std::string> lines, std::vector<std::pair<std::string, float>> ranking) {
  Page p;
  for (std::string& l : lines) p.lines.push_back({std::move(l)});
  for (const auto& e : ranking) p.record.mainRanking.emplace_back(idx(e.first), e.second);
  // Set on all pages, so these two inputs do not vary between them.
  p.record.hasTable = p.record.hasHandwritten = true;
  return p;
}

// One page per rule example, as OCR would hand the lines in.
std::vector<Page> examplePages() {
  return {
      page({"中华人民共和国", "教师资格证书", "依据《教师法》"}, {{"户口本", 0.6f}}),
      page({"职业资格证书", "导游 No.12345"}, {{"合同", 0.5f}}),
      page({"离婚申请书", "申请人：张三"}, {{"其他", 0.5f}, {"名片", 0.3f}, {"离婚证", 0.2f}}),
      page({"学生证", "学号：2019001", "学院：物理学院"}, {{"其他", 0.5f}, {"学生证", 0.3f}}),
      page({"毕业证书", "准予毕业"}, {{"毕业证", 0.8f}, {"学位证", 0.1f}}),
      page({"增值税专用发票", "发票代码 0123", "纳税人识别号"}, {{"其他", 0.5f}, {"发票", 0.4f}}),
      page({"房屋租赁合同", "甲方：", "乙方："}, {{"其他", 0.5f}, {"合同", 0.3f}}),
      page({"采购订单", "甲方 乙方 合同"}, {{"合同", 0.5f}}),
      page({"送货单", "No. 0001"}, {{"其他", 0.5f}, {"货运单据", 0.3f}}),
      page({"PASSPORT", "P<CHN"}, {{"护照", 0.3f}}),
      page({"公民身份号码", "签发机关：某公安局"}, {{"身份证", 0.5f}}),
      page({"6222 0000 0000 0000", "银联 VISA"}, {{"银行卡", 0.97f}}),
      page({"中华人民共和国机动车驾驶证", "准驾车型 C1"}, {{"驾驶证", 0.4f}}),
      page({"号牌号码", "品牌型号", "发动机号码"}, {{"行驶证", 0.5f}}),
      page({"社会保障卡", "社会保障号码"}, {{"社保卡", 0.6f}}),
      page({"不动产权证书", "权利人"}, {{"房产证", 0.5f}}),
      page({"常住人口登记卡", "户主姓名"}, {{"户口本", 0.5f}}),
      page({"学位证书", "业已毕业"}, {{"毕业证", 0.9f}}),
      page({"结婚证", "持证人"}, {{"结婚证", 0.5f}}),
      page({"全国大学英语四、六级考试", "成绩报告单"}, {{"四六级证书", 0.5f}}),
      page({"2023年期末考试", "数学试卷", "一、选择题（每题3分）"}, {{"试卷作业", 0.8f}}),
      page({"Solve for x:", "2x + 3 = 7"}, {{"试卷作业", 0.2f}, {"海外习题", 0.1f}}),
      page({"Exercise 1", "Read the text."}, {{"海外习题", 0.9f}, {"试卷作业", 0.05f}}),
      page({"某某说明书", "请勿折叠"}, {{"海外习题", 0.3f}, {"名片", 0.2f}, {"其他", 0.1f}}),
      page({"会议纪要", "时间：2023年5月"}, {{"名片", 0.9f}}),
  };
}

// A dense page: many lines of Chinese prose with digits and punctuation.
std::vector<Page> longPages(int lines) {
  // In UTF-8 this line is 149 bytes long, so 60 of them make 8940 bytes per page.
  const std::string line =
      "第12条 甲方应于2023年5月1日前，向乙方支付货款（人民币壹万元整），"
      "逾期按日0.05%计付违约金【详见附件①】。";
  std::vector<std::string> text(static_cast<std::size_t>(lines), line);
  // The same text twice with the two leading categories swapped, so one iteration covers both
  // rankings.
  return {page(text, {{"合同", 0.6f}, {"试卷作业", 0.3f}}),
          page(text, {{"试卷作业", 0.6f}, {"合同", 0.3f}})};
}

void runPages(benchmark::State& state, const std::vector<Page>& pages) {
  std::size_t bytes = 0;
  for (const Page& p : pages) {
    for (const OCRLine& l : p.lines) bytes += l.text.size();
  }
  for (auto _ : state) {
    for (const Page& p : pages) {
      // The driver gets a fresh copy, so each pass starts from the same ranking; the copying is
      // inside the measured time.
      ClassifierOutput r = p.record;
      ClassifierEngineV2::workingV2(p.lines, r, kNames);
      benchmark::DoNotOptimize(r);
    }
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
  // The rate flag gives pages per second over all iterations and kInvert turns it into seconds per
  // page: 25 pages in 1000 iterations taking 0.5 s are 50000 pages/s, shown as 20 us.
  state.counters["per_page"] = benchmark::Counter(
      static_cast<double>(pages.size()),
      benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_WorkingV2_ExamplePages(benchmark::State& state) { runPages(state, examplePages()); }
BENCHMARK(BM_WorkingV2_ExamplePages);

void BM_WorkingV2_LongPage(benchmark::State& state) {
  runPages(state, longPages(static_cast<int>(state.range(0))));
}
BENCHMARK(BM_WorkingV2_LongPage)->Arg(10)->Arg(60);

// One page of 4 KB of OCR text (the dense line repeated, the last one cut).
void BM_WorkingV2_4KB(benchmark::State& state) {
  constexpr std::size_t kBytes = 4096;
  std::vector<Page> pages = longPages(1);
  const std::string line = pages.front().lines.front().text;
  for (Page& p : pages) {
    p.lines.clear();
    std::size_t bytes = 0;
    while (bytes < kBytes) {
      // The cut counts bytes, not characters. With 149-byte lines, 27 whole ones give 4023 bytes
      // and the last line takes the remaining 73, so the total is exactly 4096.
      std::string l = line.substr(0, std::min(line.size(), kBytes - bytes));
      bytes += l.size();
      p.lines.push_back({std::move(l)});
    }
  }
  runPages(state, pages);
}
BENCHMARK(BM_WorkingV2_4KB);

// The cleaning alone, with its character list, on the long page text.
void BM_PreprocessText(benchmark::State& state) {
  const std::vector<Page> pages = longPages(60);
  std::string text;
  // Joined once before the loop, so the joining is not timed. The two result containers are
  // created inside it, so their allocations are.
  ClassifierEngineV2::concatTexts(pages.front().lines, text);
  for (auto _ : state) {
    std::string cleaned;
    std::vector<std::string> chars;
    ClassifierEngineV2::preprocessText(text, cleaned, chars);
    benchmark::DoNotOptimize(chars);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_PreprocessText);

}  // namespace

BENCHMARK_MAIN();
