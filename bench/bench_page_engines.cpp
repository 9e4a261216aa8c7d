// A page request through the JVM on the ONNX Runtime build's library beside
// the OpenCV build's: the package's detection member is the trained text
// detector at DET_INSIZE 1280 and the page is 1240 x 1754. Each engine is a
// build of libbrevantv2.so of its own, so every sample starts one JVM process
// per build, taking turns (which goes first alternates); a process loads its
// build's library and Java classes as an application does, then times
// LoadModel, the first page request and the median of further requests, and
// reads its resident memory after the load and the first page. The counters
// are medians over the samples, each engine's and their ratios
// (ONNX Runtime / OpenCV):
//   page_ratio        one page request, after the first
//   load_first_ratio  LoadModel and the first page request together
//   rss_ratio         VmRSS after the load and the first page (hwm_ratio: VmHWM)
// This build is the ONNX Runtime one; the OpenCV build's folder is
// --opencv-build=DIR, else $BREVANT_BENCH_OPENCV_BUILD, else "opencv" beside
// this build's folder (scripts/build opencv). Without it the benchmark skips.
#include <dlfcn.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <opencv2/core.hpp>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include "bench/child_process.h"
#include "bench/jvm_start.h"

namespace {

constexpr const char* kChildFlag = "--page-request-child";
constexpr const char* kOpencvBuildFlag = "--opencv-build=";
constexpr int kPageWidth = 1240;
constexpr int kPageHeight = 1754;
// Page requests timed after the first, in each process.
constexpr int kLaterPages = 5;
// Samples (process pairs) per figure.
constexpr int kSamples = 5;

std::string g_opencvBuild;

double nowMicros() {
  using namespace std::chrono;
  return duration<double, std::micro>(steady_clock::now().time_since_epoch()).count();
}

// A field of /proc/self/status in kB, -1 when absent.
long statusKb(const char* field) {
  std::ifstream in("/proc/self/status");
  const size_t length = std::strlen(field);
  for (std::string line; std::getline(in, line);) {
    if (line.compare(0, length, field) == 0) return std::strtol(line.c_str() + length, nullptr, 10);
  }
  return -1;
}

// The engine a build folder was configured with, from its cache.
std::string runtimeOf(const std::string& binaryDir) {
  std::ifstream in(binaryDir + "/CMakeCache.txt");
  const std::string key = "BREVANT_RUNTIME:";
  for (std::string line; std::getline(in, line);) {
    if (line.compare(0, key.size(), key) == 0) return line.substr(line.find('=') + 1);
  }
  return {};
}

// Why a build folder cannot serve as the given engine's side; empty when it can.
std::string unusable(const std::string& binaryDir, const std::string& runtime) {
  if (!std::ifstream(binaryDir + "/jni/libbrevantv2.so").good())
    return binaryDir + "/jni/libbrevantv2.so is missing";
  if (!std::ifstream(binaryDir + "/java/classes/com/zorvik/nativelib/BrevantV2.class").good())
    return "the Java classes of " + binaryDir + " are not built";
  if (runtimeOf(binaryDir) != runtime)
    return binaryDir + " is not configured with BREVANT_RUNTIME=" + runtime;
  return {};
}

// A printed page: a title over body lines and a ruled table, black on white.
bool writePage(const std::string& path) {
  cv::Mat page(kPageHeight, kPageWidth, CV_8UC3, cv::Scalar(255, 255, 255));
  const cv::Scalar ink(20, 20, 20);
  cv::putText(page, "QUARTERLY REVIEW", cv::Point(250, 170), cv::FONT_HERSHEY_DUPLEX, 2.6, ink, 5);
  const char* const words[] = {"the",   "committee", "met",   "in",  "may", "revenue", "grew", "in",
                               "every", "region",    "steps", "are", "on",  "page",    "two"};
  int word = 0;
  for (int y = 280; y < 1100; y += 46) {
    std::string line;
    while (line.size() < 54) line += std::string(words[word++ % 15]) + " ";
    cv::putText(page, line, cv::Point(110, y), cv::FONT_HERSHEY_SIMPLEX, 1.0, ink, 2);
  }
  for (int r = 0; r <= 8; ++r) cv::line(page, {110, 1180 + 60 * r}, {1130, 1180 + 60 * r}, ink, 2);
  for (int c = 0; c <= 4; ++c) cv::line(page, {110 + 255 * c, 1180}, {110 + 255 * c, 1660}, ink, 2);
  for (int r = 0; r < 8; ++r) {
    for (int c = 0; c < 4; ++c) {
      const std::string cell = std::to_string(1000 + 37 * (4 * r + c));
      cv::putText(page, cell, {140 + 255 * c, 1222 + 60 * r}, cv::FONT_HERSHEY_SIMPLEX, 0.9, ink,
                  2);
    }
  }
  return cv::imwrite(path, page);
}

#ifdef BREVANT_BENCH_JVM

// One process's side: prints "load_us first_us page_us rss_kB hwm_kB", or a
// reason on stderr and a non-zero exit.
int child(const std::string& binaryDir, const std::string& package, const std::string& page) {
  std::string error;
  JNIEnv* env = bench::StartJvm(binaryDir, &error);
  if (env == nullptr) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 2;
  }
  // Loaded from native code, System.load would bind the library to no class
  // loader: the two methods are bound to the classes by hand instead.
  const std::string library = binaryDir + "/jni/libbrevantv2.so";
  void* lib = dlopen(library.c_str(), RTLD_NOW);
  const jclass api = env->FindClass("com/zorvik/nativelib/BrevantV2");
  const jclass resultClass = env->FindClass("com/zorvik/nativelib/BrevantV2$BrevantResult");
  if (lib == nullptr || api == nullptr || resultClass == nullptr) {
    env->ExceptionClear();
    std::fprintf(stderr, "cannot load %s with its classes\n", library.c_str());
    return 2;
  }
  const char* loadSignature = "(Ljava/lang/String;)I";
  const char* pageSignature = "(Ljava/lang/String;Lcom/zorvik/nativelib/BrevantV2$BrevantResult;)I";
  JNINativeMethod methods[] = {
      {const_cast<char*>("LoadModel"), const_cast<char*>(loadSignature),
       dlsym(lib, "Java_com_zorvik_nativelib_BrevantV2_LoadModel")},
      {const_cast<char*>("ClassifyPageFile"), const_cast<char*>(pageSignature),
       dlsym(lib, "Java_com_zorvik_nativelib_BrevantV2_ClassifyPageFile")}};
  if (methods[0].fnPtr == nullptr || methods[1].fnPtr == nullptr ||
      env->RegisterNatives(api, methods, 2) != JNI_OK) {
    env->ExceptionClear();
    std::fprintf(stderr, "cannot bind the methods of %s\n", library.c_str());
    return 2;
  }
  const jmethodID loadModel = env->GetStaticMethodID(api, "LoadModel", loadSignature);
  const jmethodID classify = env->GetStaticMethodID(api, "ClassifyPageFile", pageSignature);
  const jobject result =
      env->NewObject(resultClass, env->GetMethodID(resultClass, "<init>", "()V"));
  const jstring packagePath = env->NewStringUTF(package.c_str());
  const jstring pagePath = env->NewStringUTF(page.c_str());
  if (env->ExceptionCheck() || loadModel == nullptr || classify == nullptr) {
    env->ExceptionDescribe();
    return 2;
  }

  double start = nowMicros();
  const jint loaded = env->CallStaticIntMethod(api, loadModel, packagePath);
  const double loadUs = nowMicros() - start;
  start = nowMicros();
  const jint first = env->CallStaticIntMethod(api, classify, pagePath, result);
  const double firstUs = nowMicros() - start;
  const long rssKb = statusKb("VmRSS:");
  const long hwmKb = statusKb("VmHWM:");
  if (env->ExceptionCheck()) {
    env->ExceptionDescribe();
    return 2;
  }
  if (loaded != 0 || first != 0) {
    std::fprintf(stderr, "LoadModel gave %d, the page request %d\n", loaded, first);
    return 2;
  }
  std::vector<double> later;
  for (int i = 0; i < kLaterPages; ++i) {
    start = nowMicros();
    const jint code = env->CallStaticIntMethod(api, classify, pagePath, result);
    later.push_back(nowMicros() - start);
    if (code != 0 || env->ExceptionCheck()) return 2;
  }
  std::sort(later.begin(), later.end());
  std::printf("%.1f %.1f %.1f %ld %ld\n", loadUs, firstUs, later[later.size() / 2], rssKb, hwmKb);
  std::fflush(stdout);
  // The JVM's own exit is slow and measured by no one.
  std::_Exit(0);
}

#endif  // BREVANT_BENCH_JVM

struct Sample {
  double loadUs = 0;
  double firstUs = 0;
  double pageUs = 0;
  long rssKb = 0;
  long hwmKb = 0;
};

// Runs one side's process; false, with what it said, when it failed.
bool runChild(const std::string& binaryDir, const std::string& package, const std::string& page,
              Sample& out, std::string* error) {
  std::string text;
  if (!bench::RunSelf({kChildFlag, binaryDir, package, page}, &text) ||
      std::sscanf(text.c_str(), "%lf %lf %lf %ld %ld", &out.loadUs, &out.firstUs, &out.pageUs,
                  &out.rssKb, &out.hwmKb) != 5) {
    *error = "the page request process on " + binaryDir + " failed (its stderr says why)";
    return false;
  }
  return true;
}

void BM_PageRequestJvm_OnnxRuntimeBesideOpencv(benchmark::State& state) {
#ifndef BREVANT_BENCH_JVM
  state.SkipWithError("no JNI headers in this build");
  return;
#endif
  const std::string ortBuild = BREVANT_BINARY_DIR;
  std::string why = unusable(ortBuild, "onnxruntime");
  if (why.empty()) why = unusable(g_opencvBuild, "opencv");
  const std::string package = ortBuild + "/real_detector_package_1280.pkg";
  if (why.empty() && !std::ifstream(package).good())
    why = package + " is missing (the trained networks: scripts/bootstrap)";
  if (!why.empty()) {
    std::fprintf(stderr, "skipped: %s\n", why.c_str());
    state.SkipWithError(why.c_str());
    return;
  }
  char folder[] = "/tmp/bench_page_engines.XXXXXX";
  if (mkdtemp(folder) == nullptr) {
    state.SkipWithError("cannot make a temporary folder");
    return;
  }
  const std::string page = std::string(folder) + "/page.png";
  if (!writePage(page)) {
    state.SkipWithError("cannot write the page");
    return;
  }

  const std::string builds[2] = {ortBuild, g_opencvBuild};
  std::vector<Sample> samples[2];
  std::string error;
  int round = 0;
  for (auto _ : state) {
    for (int i = 0; i < 2; ++i) {
      const int side = (round % 2 == 0) ? i : 1 - i;
      Sample s;
      if (!runChild(builds[side], package, page, s, &error)) {
        state.SkipWithError(error.c_str());
        break;
      }
      samples[side].push_back(s);
    }
    if (samples[0].size() != samples[1].size()) break;
    state.SetIterationTime(samples[0].back().pageUs / 1e6);
    ++round;
  }
  std::remove(page.c_str());
  rmdir(folder);
  if (samples[0].empty() || samples[0].size() != samples[1].size()) return;

  const char* const names[2] = {"ort", "opencv"};
  double page_ms[2], load_first_ms[2], rss_mb[2], hwm_mb[2];
  for (int side = 0; side < 2; ++side) {
    std::vector<double> p, lf, rss, hwm;
    for (const Sample& s : samples[side]) {
      p.push_back(s.pageUs / 1e3);
      lf.push_back((s.loadUs + s.firstUs) / 1e3);
      rss.push_back(static_cast<double>(s.rssKb) / 1024.0);
      hwm.push_back(static_cast<double>(s.hwmKb) / 1024.0);
    }
    page_ms[side] = bench::Median(p);
    load_first_ms[side] = bench::Median(lf);
    rss_mb[side] = bench::Median(rss);
    hwm_mb[side] = bench::Median(hwm);
    const std::string n = names[side];
    state.counters[n + "_page_ms"] = page_ms[side];
    state.counters[n + "_load_first_ms"] = load_first_ms[side];
    state.counters[n + "_rss_MB"] = rss_mb[side];
    state.counters[n + "_hwm_MB"] = hwm_mb[side];
  }
  state.counters["page_ratio"] = page_ms[0] / page_ms[1];
  state.counters["load_first_ratio"] = load_first_ms[0] / load_first_ms[1];
  state.counters["rss_ratio"] = rss_mb[0] / rss_mb[1];
  state.counters["hwm_ratio"] = hwm_mb[0] / hwm_mb[1];
}
BENCHMARK(BM_PageRequestJvm_OnnxRuntimeBesideOpencv)
    ->Iterations(kSamples)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
#ifdef BREVANT_BENCH_JVM
  if (argc == 5 && std::strcmp(argv[1], kChildFlag) == 0) return child(argv[2], argv[3], argv[4]);
#endif
  const char* fromEnv = std::getenv("BREVANT_BENCH_OPENCV_BUILD");
  g_opencvBuild = fromEnv != nullptr ? fromEnv : std::string(BREVANT_BINARY_DIR) + "/../opencv";
  // The flag is ours: taken out before the benchmark library reads the rest.
  int kept = 1;
  for (int i = 1; i < argc; ++i) {
    if (std::strncmp(argv[i], kOpencvBuildFlag, std::strlen(kOpencvBuildFlag)) == 0) {
      g_opencvBuild = argv[i] + std::strlen(kOpencvBuildFlag);
    } else {
      argv[kept++] = argv[i];
    }
  }
  argc = kept;
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
