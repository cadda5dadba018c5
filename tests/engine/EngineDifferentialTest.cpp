// The engine against a frozen copy of itself (tests/engine/frozen) on generated
// notes: every output the engine's callers can see must be the same bit for
// bit, in both arithmetic modes and under any settings record. The test runs a
// sample; TABULO_DIFF_NOTES (count) and TABULO_DIFF_SEED widen it.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include "documents/LibINI.h"
#include "engine/LibTabuloCalc.h"
#include "tests/engine/NoteMaker.h"
#include "tests/engine/frozen/LibTabuloCalc.h"
#include "tests/support/TestSupport.h"

namespace {

// What a caller of the engine can see of one item.
template <class Item>
std::string ItemImage(const Item* item) {
  if (!item) return "(none)";
  char bits[10];
  std::memcpy(bits, &item->Value, sizeof bits);
  std::string s = item->Text + '\x01' + item->OrgText + '\x01' + std::string(bits, sizeof bits) + '\x01';
  for (int32_t v : {item->Col, item->Line, item->RoundMode, item->RoundDigits, int32_t{item->State},
                    int32_t{item->Kind}, int32_t{item->Mark}})
    s += std::to_string(v) + ',';
  s += item->Func ? item->Func->Name : "-";
  return s;
}

// Every output of the last CalcText on the engine objects of one engine.
template <class Engine, class Items, class Lines>
std::string Outputs(Engine* engine, Items* items, Lines* lines) {
  std::string s = "items " + std::to_string(items->Count()) + "\n";
  std::unordered_map<const void*, int> index;
  for (int i = 0; i < items->Count(); ++i) {
    s += ItemImage(items->GetItem(i)) + "\n";
    index[items->GetItem(i)] = i;
  }
  const auto indexOf = [&index](const void* item) {
    auto it = index.find(item);
    return it == index.end() ? -1 : it->second;
  };
  s += "error " + std::to_string(items->ErrCode) + " at " + std::to_string(indexOf(items->ErrItem)) + " " +
       ItemImage(items->ErrItem) + "\n";
  int32_t pos, len;
  const bool found = engine->GetErrorPos(*items, pos, len);
  s += "pos " + std::to_string(found) + " " + std::to_string(pos) + " " + std::to_string(len) + "\n";
  for (int i = 0; i < lines->Count(); ++i) {
    const auto& statement = *lines->GetLinks(i);
    s += "statement";
    for (int j = 0; j < statement.Count(); ++j) s += " " + std::to_string(indexOf(statement.GetItem(j)));
    s += "\n";
  }
  for (auto* list : {&engine->Vars, &engine->PctVars}) {
    s += "vars " + std::to_string(list->Count()) + "\n";
    for (int i = 0; i < list->Count(); ++i) {
      const auto* var = list->GetItem(i);
      const long double value = engine->ItemValue(var);
      char bits[10];
      std::memcpy(bits, &value, sizeof bits);
      s += ItemImage(var) + " | " + engine->ValueText(var) + " | " + std::string(bits, sizeof bits) + " | " +
           std::to_string(engine->FindVar(var->OrgText) == var) + "\n";
    }
  }
  return s;
}

struct NoteRun {
  bool ok;
  std::string result, error, outputs;
  bool onePass = false;
};

NoteRun RunCurrent(std::string_view text, bool print, int width, bool answerOnly) {
  CreateCalcEngine();
  CalcEngine->ApplyDocSettings();
  NoteRun r;
  r.ok = answerOnly ? EvaluateNote(text, r.error) : CalcText(text, r.result, r.error, print, width);
  // A note is evaluated in one pass when it can be, its items made afterwards.
  r.onePass = CalcEngine->HasPending();
  CompleteCalcState();
  r.outputs = Outputs(CalcEngine, CalcItems, CalcLines);
  FreeCalcEngine();
  return r;
}

NoteRun RunFrozen(std::string_view text, bool print, int width, bool answerOnly) {
  frozen::CreateCalcEngine();
  frozen::CalcEngine->ApplyDisplaySettings();
  frozen::CalcEngine->RoundMode = INIDoc.CalFlg ? INIDoc.CalType : -1;
  frozen::CalcEngine->RoundDigits = INIDoc.CalFlg ? INIDoc.CalClm : 0;
  NoteRun r;
  r.ok = answerOnly ? frozen::EvaluateNote(text, r.error) : frozen::CalcText(text, r.result, r.error, print, width);
  r.outputs = Outputs(frozen::CalcEngine, frozen::CalcItems, frozen::CalcLines);
  frozen::FreeCalcEngine();
  return r;
}

int EnvInt(const char* name, int fallback) {
  const char* v = std::getenv(name);
  return v && *v ? std::atoi(v) : fallback;
}

class EngineDifferentialTest : public ::testing::Test {
 protected:
  void SetUp() override { saved_ = INIDoc; }
  void TearDown() override { INIDoc = saved_; }

  // Both engines on Text under the current INIDoc; true when they agree.
  static bool Same(const std::string& text, bool print, int width, bool answerOnly, const std::string& what) {
    const NoteRun a = RunFrozen(text, print, width, answerOnly);
    const NoteRun b = RunCurrent(text, print, width, answerOnly);
    // Every note that evaluates goes through the one-pass evaluation.
    const bool same = a.ok == b.ok && a.result == b.result && a.error == b.error && a.outputs == b.outputs &&
                      (answerOnly || !b.ok || b.onePass);
    EXPECT_TRUE(same) << what << "\nnote:\n"
                      << U8(text) << "\nok " << a.ok << " / " << b.ok << "\nerror " << U8(a.error) << " / "
                      << U8(b.error) << "\nresult same " << (a.result == b.result) << ", outputs same "
                      << (a.outputs == b.outputs) << ", one pass " << b.onePass;
    return same;
  }

  TINIDoc saved_;
};

TEST_F(EngineDifferentialTest, RandomNotesUnderRandomSettings) {
  const int notes = EnvInt("TABULO_DIFF_NOTES", 400);
  const int seed = EnvInt("TABULO_DIFF_SEED", 1);
  int failures = 0;
  for (int n = 0; n < notes && failures < 3; ++n) {
    NoteMaker maker(static_cast<uint64_t>(seed) * 1000003u + static_cast<uint64_t>(n));
    INIDoc = maker.Settings();
    const std::string text = maker.Note(1 + maker.Below(25));
    const bool print = maker.OneIn(2);
    const int width = maker.OneIn(3) ? 2 + maker.Below(40) : 1000;
    const bool answerOnly = maker.OneIn(8);
    if (!Same(text, print, width, answerOnly, "note " + std::to_string(n) + " of seed " + std::to_string(seed)))
      ++failures;
  }
}

TEST_F(EngineDifferentialTest, LongNotesInBothModes) {
  NoteMaker maker(7);
  for (int lines : {200, 2000}) {
    for (bool binary : {false, true}) {
      INIDoc = maker.Settings();
      INIDoc.SisuFlg = binary;
      Same(maker.Chain(lines), false, 1000, false, "chain of " + std::to_string(lines));
      Same(maker.Note(lines), maker.OneIn(2), 1000, false, "random note of " + std::to_string(lines));
    }
  }
}

}  // namespace
