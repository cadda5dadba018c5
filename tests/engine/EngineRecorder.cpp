// Writes the engine's recording: builds the corpus (NoteCorpus) and records
// the answers of the engine as it stood before its evaluation was made faster
// (tests/engine/frozen). EngineRecorder FILE; not run by the tests.
#include <cstdio>
#include <string>

#include "documents/LibINI.h"
#include "tests/engine/EngineAnswers.h"
#include "tests/engine/NoteCorpus.h"
#include "tests/engine/frozen/LibRound.h"
#include "tests/engine/frozen/LibTabuloCalc.h"
#include "tests/engine/frozen/RPSFFormat.h"

namespace {

struct TFrozenEngine {
  static constexpr int32_t kIdent = frozen::rkIdent;
  static void Create() {
    frozen::CreateCalcEngine();
    frozen::CalcEngine->ApplyDisplaySettings();
    frozen::CalcEngine->RoundMode = INIDoc.CalFlg ? INIDoc.CalType : -1;
    frozen::CalcEngine->RoundDigits = INIDoc.CalFlg ? INIDoc.CalClm : 0;
  }
  static void Free() { frozen::FreeCalcEngine(); }
  static bool Calc(std::string_view text, std::string& result, std::string& error, bool print, int width) {
    return frozen::CalcText(text, result, error, print, width);
  }
  static bool Evaluate(std::string_view text, std::string& error) { return frozen::EvaluateNote(text, error); }
  static void Complete() {}
  static frozen::TRPSF* Engine() { return frozen::CalcEngine; }
  static frozen::TRPItems* Items() { return frozen::CalcItems; }
  static frozen::TRPLines* Lines() { return frozen::CalcLines; }

  static std::string GeneralText(long double v) { return frozen::RPGeneralText(v); }
  static std::string CoreText(long double v) {
    static frozen::TRPCore core;
    return core.frozen::TRPCore::FormatValue(v);
  }
  static std::string PatternText(long double v, bool grouping, int minDecimals) {
    return frozen::RPPatternText(v, grouping, minDecimals);
  }
  static std::string GeneralPatternText(long double v, bool grouping, int minDecimals) {
    return frozen::RPGeneralPatternText(v, grouping, minDecimals);
  }
  static std::string PatternDigits(long double v) {
    frozen::TRPPatternDigits d;
    const bool pattern = frozen::RPPatternDigits(v, d);
    return std::to_string(pattern) + " " + std::string(d.Digits, static_cast<size_t>(d.Count)) + "e" +
           std::to_string(d.Exp) + (d.Negative ? "-" : "");
  }
  static std::string NoteText(const TINIDoc& doc, long double v) {
    static TINIDoc settings;
    static frozen::TRPSF engine(settings);
    settings = doc;
    return engine.FormatValue(v);
  }
  static bool Round(int16_t digits, int16_t mode, long double v, long double& out) {
    try {
      out = frozen::RoundValue(digits, mode, v);
    } catch (const frozen::ERoundOverflow&) {
      return false;
    }
    return true;
  }
};

using TRecordedEngine = TFrozenEngine;

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s FILE\n", argv[0]);
    return 2;
  }
  TRecording rec;
  BuildCorpus(rec);
  size_t items = 0;
  for (TRecNote& note : rec.Notes) {
    note.Answer = AnswerNote<TRecordedEngine>(note);
    items += note.Items;
  }
  for (TRecNumber& number : rec.Numbers) number.Answer = AnswerNumber<TRecordedEngine>(number.Value);
  size_t texts = 0;
  for (TRecFormat& format : rec.Formats) {
    format.Answer = AnswerFormat<TRecordedEngine>(format, rec);
    texts += format.Answer.size();
  }
  for (TRecRound& round : rec.Rounds) round.Answer = AnswerRound<TRecordedEngine>(round, rec);
  if (!WriteRecording(argv[1], rec)) {
    std::fprintf(stderr, "cannot write %s\n", argv[1]);
    return 1;
  }
  std::printf("%zu notes (%zu with their tokens), %zu values, %zu value texts under %zu settings, %zu roundings\n",
              rec.Notes.size(), items, rec.Numbers.size(), texts, rec.Formats.size(), rec.Rounds.size());
  return 0;
}
