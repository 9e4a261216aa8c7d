// Time per title of the title driver, for both passes of the needVLM
// protocol, and per ClassifyTitle call through a real JVM, over the title
// corpus of the label-rule benchmark (bench_title_labels.cpp).
#include <benchmark/benchmark.h>

#include <dlfcn.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "engine/classifier_output.h"
#include "rules/drivers.h"
#include "rules/title_rules.h"

#if __has_include(<jni.h>)
#include <jni.h>
#define BREVANT_BENCH_JVM 1
#endif

namespace {

using ClassifierEngineV2::ClassifierOutput;

// The same titles as the label-rule benchmark.
const char* const kBaseTitles[] = {
    "数学笔记",
    "笔记",
    "物理数学笔记",
    "MATH笔记",
    "数学试卷笔记",
    "数学学习资料",
    "数学学习资料填空",
    "语文参考答案",
    "化学答案",
    "答案",
    "汉字书法练习",
    "历史书法",
    "语文课本",
    "语文课本练习题",
    "期刊论文",
    "论文协议书",
    "PPT模板",
    "ppt表格",
    "物理实验报告",
    "数学试卷-期中",
    "生物试题",
    "英语题",
    "数学卷",
    "期末卷",
    "理科综合练习",
    "作文",
    "英语作文",
    "写作模板",
    "考试",
    "期末测试A卷",
    "数学练习通知",
    "作业计划",
    "劳动合同-张三",
    "劳动合同书",
    "北京某某公司劳动合同",
    "某公司与某公司的劳动合同书",
    "某公司的租赁协议书",
    "某某公司房屋买卖协议书",
    "某某公司合同",
    "合同协议书",
    "报价单/合同",
    "合同-甲方-协议",
    "合同-x-订货单(补充)协议",
    "某某合同附件(盖章版)",
    "增值税专用发票",
    "areceipt",
    "支票存根",
    "门诊收费票据",
    "某医院门诊收费票据住院收费票据",
    "收据",
    "公司收据",
    "房租收据",
    "记帐凭证",
    "付款凭证",
    "银行对帐单",
    "对帐单",
    "银行流水",
    "银行卡",
    "ABC银行卡复印件",
    "北京公交一卡通",
    "某财务报表",
    "（甲方）",
    "《【a】》",
    "人职申靖",
    "エ程",
    "租赁合同【甲方】",
    "合同【甲方】【乙方】",
    "X【合同】",
    "关于【通知】",
    "租赁合同(甲方)",
    "合同(甲方)(乙方)",
    "发票(甲)(乙)",
    "合同 (x)",
    "会议记录",
    "中华人民共和国居民身份证",
    "营业执照",
    "体检报告单",
    "个人简历",
    "成绩表(一)(二)",
    "送货单-2023",
    "离婚声明书",
    "某律师事务所函",
    "财务分析报告",
    "户外广告",
    "出院小结",
    "化验单",
    "身份证正反面",
    "复印件",
    "",
    "风景照片",
};

std::vector<std::string> corpus() {
  std::vector<std::string> titles;
  for (const char* base : kBaseTitles) {
    const std::string t = base;
    titles.push_back(t);
    titles.push_back("某" + t);
    titles.push_back(t + "(附件)");
    titles.push_back(t + "复印件");
  }
  return titles;
}

void reportPerTitle(benchmark::State& state, std::size_t n) {
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * n));
  state.counters["titles"] = static_cast<double>(n);
  state.counters["per_title"] =
      benchmark::Counter(static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate |
                                                     benchmark::Counter::kInvert);
}

// A record as a page request leaves it, with the caller's needVLM.
ClassifierOutput pageRecord(bool needVLM) {
  ClassifierOutput r;
  r.needVLM = needVLM;
  r.hasHandwritten = true;
  r.handwrittenArea = 120.0f;
  r.hasTable = true;
  r.mainRanking = {{3, 0.7f}, {16, 0.2f}, {17, 0.1f}};
  return r;
}

void runDriver(benchmark::State& state, bool needVLM) {
  const std::vector<std::string> titles = corpus();
  const ClassifierOutput base = pageRecord(needVLM);
  for (auto _ : state) {
    for (const std::string& t : titles) {
      ClassifierOutput r = base;
      ClassifierEngineV2::workingV3(r, t, 1000.0f);
      benchmark::DoNotOptimize(r);
    }
  }
  reportPerTitle(state, titles.size());
}

void BM_WorkingV3_FirstPass(benchmark::State& state) { runDriver(state, false); }
BENCHMARK(BM_WorkingV3_FirstPass);

void BM_WorkingV3_SecondPass(benchmark::State& state) { runDriver(state, true); }
BENCHMARK(BM_WorkingV3_SecondPass);

// The two steps after the label pass, on the labels the full pass gives.
struct Labelled {
  std::string title;
  ClassifierEngineV2::LabelMap labels;
};

std::vector<Labelled> labelledCorpus() {
  std::vector<Labelled> out;
  for (const std::string& t : corpus()) {
    Labelled l{ClassifierEngineV2::preprocess_title_for_name(t), {}};
    ClassifierEngineV2::get_multi_level_labels(l.title, l.labels);
    out.push_back(std::move(l));
  }
  return out;
}

void BM_ToolRecommendation(benchmark::State& state) {
  const std::vector<Labelled> titles = labelledCorpus();
  const ClassifierOutput base = pageRecord(false);
  for (auto _ : state) {
    for (const Labelled& l : titles) {
      ClassifierOutput r = base;
      ClassifierEngineV2::get_label_for_tool_recommendation(l.labels, l.title, r);
      benchmark::DoNotOptimize(r);
    }
  }
  reportPerTitle(state, titles.size());
}
BENCHMARK(BM_ToolRecommendation);

void BM_LabelTree(benchmark::State& state) {
  const std::vector<Labelled> titles = labelledCorpus();
  const ClassifierOutput base = pageRecord(false);
  for (auto _ : state) {
    for (const Labelled& l : titles) {
      ClassifierOutput r = base;
      ClassifierEngineV2::get_label_for_label_tree(l.labels, l.title, r);
      benchmark::DoNotOptimize(r);
    }
  }
  reportPerTitle(state, titles.size());
}
BENCHMARK(BM_LabelTree);

#ifdef BREVANT_BENCH_JVM

// One JVM per process, with the application's classes and the library's
// ClassifyTitle bound to the Java method.
struct Jvm {
  JavaVM* vm = nullptr;
  JNIEnv* env = nullptr;
  jclass api = nullptr;
  jclass resultClass = nullptr;
  jmethodID classifyTitle = nullptr;
  jmethodID newResult = nullptr;
  jfieldID needVLM = nullptr;
  std::string error;
};

Jvm startJvm() {
  Jvm j;
  const char* home = std::getenv("JAVA_HOME");
  const std::string jvmPath =
      std::string(home != nullptr ? home : "/usr/lib/jvm/java-17-openjdk-amd64") +
      "/lib/server/libjvm.so";
  void* jvmLib = dlopen(jvmPath.c_str(), RTLD_NOW);
  if (jvmLib == nullptr) {
    j.error = "cannot open " + jvmPath;
    return j;
  }
  using CreateFn = jint (*)(JavaVM**, void**, void*);
  auto create = reinterpret_cast<CreateFn>(dlsym(jvmLib, "JNI_CreateJavaVM"));
  const std::string libPath = std::string(BREVANT_BINARY_DIR) + "/jni/libbrevantv2.so";
  void* lib = dlopen(libPath.c_str(), RTLD_NOW);
  if (create == nullptr || lib == nullptr) {
    j.error = "cannot open " + libPath;
    return j;
  }
  std::string classPath = "-Djava.class.path=" + std::string(BREVANT_BINARY_DIR) + "/java/classes";
  JavaVMOption options[1];
  options[0].optionString = classPath.data();
  JavaVMInitArgs args;
  args.version = JNI_VERSION_1_8;
  args.nOptions = 1;
  args.options = options;
  args.ignoreUnrecognized = JNI_FALSE;
  if (create(&j.vm, reinterpret_cast<void**>(&j.env), &args) != JNI_OK) {
    j.error = "cannot start the JVM";
    return j;
  }
  JNIEnv* env = j.env;
  j.api = env->FindClass("com/zorvik/nativelib/BrevantV2");
  j.resultClass = env->FindClass("com/zorvik/nativelib/BrevantV2$BrevantResult");
  if (j.api == nullptr || j.resultClass == nullptr) {
    env->ExceptionClear();
    j.error = "the Java classes are not built";
    return j;
  }
  const char* signature = "(Lcom/zorvik/nativelib/BrevantV2$BrevantResult;Ljava/lang/String;F)I";
  JNINativeMethod method{const_cast<char*>("ClassifyTitle"), const_cast<char*>(signature),
                         dlsym(lib, "Java_com_zorvik_nativelib_BrevantV2_ClassifyTitle")};
  if (method.fnPtr == nullptr || env->RegisterNatives(j.api, &method, 1) != JNI_OK) {
    env->ExceptionClear();
    j.error = "cannot bind ClassifyTitle";
    return j;
  }
  j.classifyTitle = env->GetStaticMethodID(j.api, "ClassifyTitle", signature);
  j.newResult = env->GetMethodID(j.resultClass, "<init>", "()V");
  j.needVLM = env->GetFieldID(j.resultClass, "needVLM", "Z");
  return j;
}

Jvm& jvm() {
  static Jvm j = startJvm();
  return j;
}

void runJvm(benchmark::State& state, bool needVLM) {
  Jvm& j = jvm();
  if (!j.error.empty()) {
    state.SkipWithError(j.error.c_str());
    return;
  }
  JNIEnv* env = j.env;
  env->PushLocalFrame(1024);
  const std::vector<std::string> titles = corpus();
  std::vector<jstring> jtitles;
  for (const std::string& t : titles) jtitles.push_back(env->NewStringUTF(t.c_str()));
  jobject result = env->NewObject(j.resultClass, j.newResult);
  for (auto _ : state) {
    for (jstring t : jtitles) {
      env->SetBooleanField(result, j.needVLM, needVLM ? JNI_TRUE : JNI_FALSE);
      const jint code = env->CallStaticIntMethod(j.api, j.classifyTitle, result, t, 1000.0f);
      benchmark::DoNotOptimize(code);
    }
  }
  env->PopLocalFrame(nullptr);
  reportPerTitle(state, titles.size());
}

void BM_ClassifyTitleJvm_FirstPass(benchmark::State& state) { runJvm(state, false); }
BENCHMARK(BM_ClassifyTitleJvm_FirstPass);

void BM_ClassifyTitleJvm_SecondPass(benchmark::State& state) { runJvm(state, true); }
BENCHMARK(BM_ClassifyTitleJvm_SecondPass);

#endif  // BREVANT_BENCH_JVM

}  // namespace

BENCHMARK_MAIN();
