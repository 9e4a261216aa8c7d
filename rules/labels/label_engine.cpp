#include "rules/labels/label_engine.h"

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "rules/text/build_once.h"
#include "rules/text/rule_chain.h"
#include "rules/text/title_normalise.h"

namespace ClassifierEngineV2 {

namespace {

constexpr std::string_view kUnknown = "unknown";
constexpr std::string_view kCopyMark = "复印件";

// Compares whole strings, without the matcher. An empty list gives false, so a CopyTitle block
// without exceptions copies whatever title it gets.
bool equalsAny(std::string_view s, KeywordView keys) {
  for (const auto& k : keys) {
    if (s == k) return true;
  }
  return false;
}

rule_chain::ConditionInputs conditionInputs(const RuleInput& in) {
  return {in.t, {}, {}, false, in.tHits, nullptr, nullptr, in.derived, in.derivedHits};
}

bool entryHolds(const Entry& e, const RuleInput& in) {
  if (e.fn != nullptr) return e.fn(in);
  return holds(e.test, in);
}

bool keywordTest(Test test, const KeywordHits& hits, KeywordView keys) {
  return hits.any(test, keys);
}

// With an empty suffix and TitleUnlessEntry, the text "投标文件" hitting the entry "投标文件" sets l2 and
// leaves l3 alone, while "某项目投标文件" also goes whole into l3.
void loopHit(const Level2& b, const std::string& s, std::string_view entry, LabelSet& out) {
  out.l2.assign(entry.data(), entry.size());
  out.l2.append(b.label.data(), b.label.size());
  if (b.l3 == L3::TitleUnlessEntry && s != entry) out.l3 = s;
}

void runLevel2(const Level2& b, const RuleInput& in, LabelSet& out) {
  const std::string& s = b.derived ? in.derived : in.t;
  const KeywordHits& hits = b.derived ? *in.derivedHits : *in.tHits;
  switch (b.kind) {
    case Level2Kind::None:
      return;
    case Level2Kind::Fixed:
      out.l2.assign(b.label.data(), b.label.size());
      return;
    case Level2Kind::CopyTitle:
      if (!equalsAny(s, b.keys)) out.l2 = s;
      return;
    case Level2Kind::FirstHitLoop:
      for (const auto& k : b.keys) {
        if (keywordTest(b.test, hits, KeywordView(&k, 1))) {
          loopHit(b, s, k, out);
          return;
        }
      }
      return;
    case Level2Kind::EveryHitLoop:
      for (const auto& k : b.keys) {
        if (keywordTest(b.test, hits, KeywordView(&k, 1))) loopHit(b, s, k, out);
      }
      return;
    case Level2Kind::Chain:
      for (std::size_t i = 0; i < b.lineCount; ++i) {
        const ChainLine& line = b.lines[i];
        if (holds(line.test, in)) {
          out.l2.assign(line.label.data(), line.label.size());
          return;
        }
      }
      return;
    case Level2Kind::Custom:
      b.fn(in, out);
      return;
  }
}

}  // namespace

bool holds(const Condition& test, const RuleInput& in) {
  // Without hits the tests search plainly.
  return rule_chain::holdsWith(test, conditionInputs(in), nullptr);
}

std::string prepare_label_title(const std::string& title) {
  std::string t = title;
  ascii_lower_in_place(t);
  if (endsWithSv(t, kCopyMark)) {
    // The title ends with the mark, so rfind finds that last one. In UTF-8 "身份证复印件" has 18 bytes
    // and p is 9, which leaves "身份证". A title that is nothing but the mark has p 0 and stays
    // whole.
    const std::size_t p = t.rfind(kCopyMark);
    if (p != std::string::npos && p > 0) t.resize(p);
  }
  preprocess_title_for_label_tree(t);
  return t;
}

namespace {

// The keyword hits on t that a rule's entry needs: a rule none of whose
// words holds a hit is passed over without being tried. A named entry test
// needs none that the engine can see.
using RuleWords = rule_chain::NeededWords;

RuleWords ruleWordsOf(const SectionRule& r, const KeywordMatcher& m) {
  const Condition& test = r.entry.test;
  if (r.entry.fn != nullptr) return RuleWords();
  const KeywordMatcher::CompiledList* lists[Condition::kCapacity] = {};
  for (std::size_t i = 0; i < test.size; ++i) lists[i] = m.find(test.atoms[i].keywords());
  return rule_chain::neededWords(test, lists);
}

// words[i] belongs to rules[i], and the rules pointer is the key by which wordsOf finds the entry.
struct GroupWords {
  const SectionRule* rules;
  std::vector<RuleWords> words;
};

// The words of every rule of the whole chain, made once.
const std::vector<GroupWords>& chainWords() {
  static BuiltOnce<std::vector<GroupWords>> all;
  return all.get([] {
    std::vector<GroupWords> v;
    const KeywordMatcher& m = label_rule_keyword_matcher();
    for (const SectionGroup& g : label_rule_groups()) {
      GroupWords gw{g.rules, {}};
      for (std::size_t i = 0; i < g.size; ++i) gw.words.push_back(ruleWordsOf(g.rules[i], m));
      v.push_back(std::move(gw));
    }
    return v;
  });
}

// Matches the address of the rule table, not its contents. A group outside the chain gets null,
// and run_label_groups then tries each of its rules.
const RuleWords* wordsOf(const SectionGroup& g) {
  for (const GroupWords& gw : chainWords()) {
    if (gw.rules == g.rules) return gw.words.data();
  }
  return nullptr;
}

}  // namespace

SectionHit run_label_groups(const SectionGroup* groups, std::size_t count, const std::string& t,
                            LabelSet& out) {
  const KeywordMatcher& matcher = label_rule_keyword_matcher();
  const KeywordHits tHits(matcher, t);
  const std::uint64_t tWords = tHits.hitWords();
  std::string derived;
  // The input of the rule being tried, kept for its level-2 block.
  std::optional<KeywordHits> derivedHits;
  std::optional<RuleInput> in;
  for (std::size_t gi = 0; gi < count; ++gi) {
    const SectionGroup& g = groups[gi];
    const RuleWords* words = wordsOf(g);
    const int hit = rule_chain::run_first_match(
        g.rules, g.size,
        [&](const SectionRule& rule) {
          if (words != nullptr) {
            const RuleWords& w = words[&rule - g.rules];
            if (!w.mayHold(tWords)) return false;
          }
          // The copy is made before the entry test, whether the rule holds or not.
          const bool hasCopy = rule.derive != nullptr;
          if (hasCopy) derived = rule.derive(t);
          derivedHits.emplace(matcher, hasCopy ? derived : t);
          in.emplace(RuleInput{t, hasCopy ? derived : t, &tHits, hasCopy ? &*derivedHits : &tHits});
          return entryHolds(rule.entry, *in);
        },
        [&](const SectionRule& rule) {
          out.l1.assign(rule.label.data(), rule.label.size());
          runLevel2(rule.level2, *in, out);
        });
    if (hit >= 0) return SectionHit{g.rules[hit].section, g.rules[hit].rule};
  }
  return SectionHit{};
}

namespace {

void addConditionLists(const Condition& c, std::vector<KeywordView>& lists) {
  for (std::size_t i = 0; i < c.size; ++i) lists.push_back(c.atoms[i].keywords());
}

void addLevel2Lists(const Level2& b, std::vector<KeywordView>& lists) {
  lists.push_back(b.keys);
  // The loops test their keywords one at a time.
  for (const std::string_view& k : b.keys) lists.push_back(KeywordView(&k, 1));
  for (std::size_t i = 0; i < b.lineCount; ++i) addConditionLists(b.lines[i].test, lists);
}

}  // namespace

std::vector<KeywordView> label_rule_keyword_lists() {
  std::vector<KeywordView> lists;
  for (const SectionGroup& g : label_rule_groups()) {
    for (std::size_t i = 0; i < g.namedListCount; ++i) lists.push_back(g.namedLists[i]);
    for (std::size_t i = 0; i < g.size; ++i) {
      const SectionRule& r = g.rules[i];
      addConditionLists(r.entry.test, lists);
      addLevel2Lists(r.level2, lists);
    }
  }
  return lists;
}

const KeywordMatcher& label_rule_keyword_matcher() {
  static OnceKeywordMatcher matcher;
  return matcher.get([] { return label_rule_keyword_lists(); });
}

SectionGroups label_rule_groups() {
  return {{study_and_exam_sections(), contract_finance_and_card_sections(),
           identity_certificate_and_medical_sections(), document_kind_sections(),
           notice_record_and_picture_sections()}};
}

SectionHit run_label_rules(const std::string& t, LabelSet& out) {
  const SectionGroups groups = label_rule_groups();
  // The count must equal the length of SectionGroups::groups. These group objects are fresh
  // copies, but their rules pointers still lead wordsOf to the prepared masks.
  return run_label_groups(groups.begin(), 5, t, out);
}

SectionHit label_title(const std::string& title, LabelSet& out) {
  return run_label_rules(prepare_label_title(title), out);
}

SectionHit get_multi_level_labels_traced(const std::string& title, LabelMap& labels) {
  // The working copy is made first: title may be one of the labels.
  const std::string t = prepare_label_title(title);
  labels["label_l1"] = std::string(kUnknown);
  labels["label_l2"] = std::string(kUnknown);
  labels["label_l3"] = std::string(kUnknown);
  LabelSet out;
  const SectionHit hit = run_label_rules(t, out);
  // When no rule held, out still has its defaults and all three labels read "unknown".
  labels["label_l1"] = out.l1;
  labels["label_l2"] = out.l2;
  labels["label_l3"] = out.l3;
  return hit;
}

void get_multi_level_labels(const std::string& title, std::map<std::string, std::string>& labels) {
  get_multi_level_labels_traced(title, labels);
}

}  // namespace ClassifierEngineV2
