// The title corpus shared by the title benchmarks: typical titles of every
// kind the rules label, each also with a prefix, a bracketed suffix and a copy
// mark, so the corpus runs through the whole chain.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

namespace title_corpus {

// Titles in Chinese, with a few mixed or Latin ones, that corpus() expands into variants. The mix
// includes nested and repeated brackets, misread characters such as "エ程", a title that is only the
// copy mark, and the empty string, so edge cases are timed along with ordinary titles.
inline const char* const kBaseTitles[] = {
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

// Gives four titles for each base, in table order: plain, prefixed, with the bracketed suffix,
// with the copy mark. Nothing is deduplicated: the empty base with the copy mark equals the plain
// "复印件" entry, so that title appears twice.
inline std::vector<std::string> corpus() {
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

// Call it after the timing loop, since it reads the iteration count; n is the number of titles
// handled in one iteration. The inverted rate gives seconds per title: 400 titles over 1000
// iterations in 2 s is 200000 titles per second, shown as 5 microseconds.
inline void reportPerTitle(benchmark::State& state, std::size_t n) {
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * n));
  state.counters["titles"] = static_cast<double>(n);
  state.counters["per_title"] =
      benchmark::Counter(static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate |
                                                     benchmark::Counter::kInvert);
}

}  // namespace title_corpus
