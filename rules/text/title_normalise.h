// Title normalisation: the title the whole title path works with, and the
// label-tree cut of the lower-cased working copy. The tables are here so tests
// can check them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "rules/text/text_utils.h"

namespace ClassifierEngineV2 {

std::string preprocess_title_for_name(const std::string& title);
void preprocess_title_for_label_tree(std::string& t);

// The list of the corrections' wrong words, which their matcher compiles.
std::vector<KeywordView> title_correction_keyword_lists();

struct TitleCorrection {
  std::string_view wrong;
  std::string_view right;
};

// Symbol and look-alike-character corrections, applied in this order. Some
// rows also rewrite ordinary words; that is the system's behaviour.
inline constexpr TitleCorrection kTitleCorrections[] = {
    {"＋", "+"},
    {" ", ""},
    {"\n", ""},
    {"／", "/"},
    {"＃", "#"},
    {"＆", "&"},
    {"＊", "*"},
    {"达货", "送货"},
    {"辞取", "辞职"},
    {"申靖", "申请"},
    {"申倩", "申请"},
    {"甲请", "申请"},
    {"中请单", "申请单"},
    {"共应商", "供应商"},
    {"混凝士", "混凝土"},
    {"电请单", "申请单"},
    {"个人填效", "个人绩效"},
    {"入觉申请", "入党申请"},
    {"白提", "自提"},
    {"エ", "工"},
    {"秋李学期", "秋季学期"},
    {"和关人员", "相关人员"},
    {"准人", "准入"},
    {"转人", "转入"},
    {"人职", "入职"},
    {"人党", "入党"},
    {"人团", "入团"},
    {"人库", "入库"},
    {"退体", "退休"},
    {"会仪记录", "会议记录"},
    {"会以记录", "会议记录"},
    {"千部", "干部"},
    {"实卖合同", "买卖合同"},
    {"立品", "产品"},
    {"的定协议书", "约定协议书"},
    {"真卖性", "真实性"},
    {"关手", "关于"},
    {"基木存款", "基本存款"},
};

// Document-type words that let a trailing bracketed addition be cut.
inline constexpr std::string_view kLabelTreeTitleSuffixes[] = {
    "表", "单", "汇总", "笺", "书", "合同", "协议", "信", "函", "报告", "材料", "发票", "试卷"};

}  // namespace ClassifierEngineV2
