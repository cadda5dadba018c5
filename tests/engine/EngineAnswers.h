#pragma once
// What is asked of an engine for the recording, and how its answers are
// written down. The questions are templates over an engine adapter (the
// current engine's is TCurrentEngine below), so that the recorder and the
// replaying test ask exactly the same.
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <unordered_map>

#include "documents/LibINI.h"
#include "engine/number/LibRound.h"
#include "engine/LibTabuloCalc.h"
#include "engine/number/RPSFFormat.h"
#include "tests/engine/EngineRecording.h"

// The engine under test, as the questions reach it.
struct TCurrentEngine {
  static constexpr int32_t kIdent = rkIdent;
  // The engine objects for one note under INIDoc, its whole settings record in effect.
  static void Create() {
    CreateCalcEngine();
    CalcEngine->ApplyDocSettings();
  }
  static void Free() { FreeCalcEngine(); }
  static bool Calc(std::string_view text, std::string& result, std::string& error, bool print, int width) {
    return CalcText(text, result, error, print, width);
  }
  static bool Evaluate(std::string_view text, std::string& error) { return EvaluateNote(text, error); }
  static TRPSF* Engine() { return CalcEngine; }
  static TRPItems* Items() { return CalcItems.get(); }
  static TRPLines* Lines() { return CalcLines.get(); }

  static std::string GeneralText(long double v) { return RPGeneralText(v); }
  static std::string CoreText(long double v) {
    static TRPCore core;
    return core.TRPCore::FormatValue(v);
  }
  static std::string PatternText(long double v, bool grouping, int minDecimals) {
    return RPPatternText(v, grouping, minDecimals);
  }
  static std::string GeneralPatternText(long double v, bool grouping, int minDecimals) {
    return RPGeneralPatternText(v, grouping, minDecimals);
  }
  static std::string PatternDigits(long double v) {
    TRPPatternDigits d;
    const bool pattern = RPPatternDigits(v, d);
    return std::to_string(pattern) + " " + std::string(d.Digits, static_cast<size_t>(d.Count)) + "e" +
           std::to_string(d.Exp) + (d.Negative ? "-" : "");
  }
  // The note engine's value text under Doc's display settings.
  static std::string NoteText(const TINIDoc& doc, long double v) {
    static TINIDoc settings;
    static TRPSF engine(settings);
    settings = doc;
    return engine.FormatValue(v);
  }
  // RoundValue, false when it overflows.
  static bool Round(int16_t digits, int16_t mode, long double v, long double& out) {
    try {
      out = RoundValue(digits, mode, v);
    } catch (const ERoundOverflow&) {
      return false;
    }
    return true;
  }
};

namespace engine_answers {

// Everything a caller can see of one item.
template <class Item>
std::string ItemImage(const Item* item) {
  if (!item) return "(none)";
  std::string s = item->Text + '\x01' + item->OrgText + '\x01' + ValueHex(item->Value) + '\x01';
  for (int32_t v : {item->Col, item->Line, item->RoundMode, item->RoundDigits, int32_t{item->State},
                    int32_t{item->Kind}, int32_t{item->Mark}})
    s += std::to_string(v) + ',';
  s += item->Func ? item->Func->Name : "-";
  return s;
}

// The tokens, the error item and the statements of the last calculation.
template <class E>
std::string ItemsImage() {
  auto* items = E::Items();
  auto* lines = E::Lines();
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
  for (int i = 0; i < lines->Count(); ++i) {
    const auto& statement = *lines->GetLinks(i);
    s += "statement";
    for (int j = 0; j < statement.Count(); ++j) s += " " + std::to_string(indexOf(statement.GetItem(j)));
    s += "\n";
  }
  return s;
}

}  // namespace engine_answers

// The answers of a note under Note.Settings (which this puts into INIDoc):
// the reference text, the message, where it failed, the identifiers of the
// statements in their order, and every variable in the order the engine keeps
// them, with its item, value text, value and whether FindVar finds it.
template <class E>
TRecAnswer AnswerNote(const TRecNote& note) {
  INIDoc = note.Settings;
  E::Create();
  std::string result, error;
  const bool ok =
      note.AnswerOnly ? E::Evaluate(note.Text, error) : E::Calc(note.Text, result, error, note.Print, note.Width);
  TRecAnswer a;
  a.push_back({"ok", ok ? "true" : "false"});
  if (!note.AnswerOnly) a.push_back({"reference text", result});
  a.push_back({"message", error});
  int32_t pos = -2, len = -2;
  const bool found = E::Engine()->GetErrorPos(*E::Items(), pos, len);
  a.push_back({"error position", std::to_string(found) + " " + std::to_string(pos) + " " + std::to_string(len)});
  std::string identifiers;
  for (int i = 0; i < E::Lines()->Count(); ++i) {
    const auto& statement = *E::Lines()->GetLinks(i);
    for (int j = 0; j < statement.Count(); ++j)
      if (statement.GetItem(j)->Kind == E::kIdent) identifiers += statement.GetItem(j)->OrgText + '\x01';
  }
  a.push_back({"identifiers", identifiers});
  auto* engine = E::Engine();
  for (auto* list : {&engine->Vars, &engine->PctVars}) {
    a.push_back({"variables", std::to_string(list->Count())});
    for (int i = 0; i < list->Count(); ++i) {
      const auto* var = list->GetItem(i);
      a.push_back({"variable " + var->OrgText, engine_answers::ItemImage(var) + " | " + engine->ValueText(var) + " | " +
                                                   ValueHex(engine->ItemValue(var)) + " | found " +
                                                   std::to_string(engine->FindVar(var->OrgText) == var)});
    }
  }
  if (note.Items) a.push_back({"items and statements", engine_answers::ItemsImage<E>()});
  E::Free();
  return a;
}

// The value texts and digits of one value.
template <class E>
TRecAnswer AnswerNumber(long double v) {
  TRecAnswer a;
  a.push_back({"general text", E::GeneralText(v)});
  a.push_back({"core value text", E::CoreText(v)});
  for (bool grouping : {false, true})
    for (int minDecimals : {-1, 0, 3, 18, 25})
      a.push_back({"pattern " + std::to_string(grouping) + " " + std::to_string(minDecimals),
                   E::PatternText(v, grouping, minDecimals) + " | " + E::GeneralPatternText(v, grouping, minDecimals)});
  a.push_back({"pattern digits", E::PatternDigits(v)});
  return a;
}

template <class E>
TRecAnswer AnswerFormat(const TRecFormat& format, const TRecording& recording) {
  TRecAnswer a;
  for (uint32_t index : format.Values)
    a.push_back({"value text", E::NoteText(format.Settings, recording.Numbers[index].Value)});
  return a;
}

template <class E>
TRecAnswer AnswerRound(const TRecRound& round, const TRecording& recording) {
  long double out = 0;
  const bool ok = E::Round(round.Digits, round.Mode, recording.Numbers[round.Value].Value, out);
  // Every NaN is the same answer.
  return {{"rounded", !ok ? "overflow" : out != out ? "nan" : ValueHex(out)}};
}
