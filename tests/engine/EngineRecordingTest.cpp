// Today's engine against its recorded answers (tests/engine/data): every
// note, value text, digit string and rounding of the recording must come out
// the same, bit for bit. The recording was made before the engine's
// restructuring and is its judge; EngineRecorder extends it.
#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "documents/LibINI.h"
#include "engine/number/RPSFFormat.h"
#include "tests/engine/EngineAnswers.h"
#include "tests/engine/EngineRecording.h"
#include "tests/support/TestSupport.h"

namespace {

const TRecording& Recording() {
  static const TRecording recording = [] {
    TRecording r;
    std::string error;
    if (!ReadRecording(TABULO_ENGINE_RECORDING, r, error)) ADD_FAILURE() << error;
    return r;
  }();
  return recording;
}

// A text readable in a failure message: line ends and separators shown,
// bytes that are no code page 932 text in hexadecimal.
std::string Readable(std::string_view text) {
  std::string s;
  for (char c : text) {
    if (c == '\r')
      s += "\\r";
    else if (c == '\n')
      s += "\\n";
    else if (c == '\x01')
      s += "|";
    else
      s += c;
  }
  std::string utf8 = U8(s);
  if (utf8 != "<not CP932>") return utf8;
  static const char hex[] = "0123456789abcdef";
  std::string escaped;
  for (unsigned char c : s) {
    if (c >= 0x20 && c < 0x7F) {
      escaped += static_cast<char>(c);
    } else {
      escaped += "\\x";
      escaped += hex[c >> 4];
      escaped += hex[c & 15];
    }
  }
  return escaped;
}

// The part of two long texts where they first differ.
std::string Around(const std::string& text, size_t at) {
  size_t from = at > 80 ? at - 80 : 0;
  const size_t line = text.rfind('\n', at);
  if (line != std::string::npos && line + 1 > from) from = line + 1;
  return (from > 0 ? "..." : "") + Readable(text.substr(from, 240)) + (from + 240 < text.size() ? "..." : "");
}

std::string Differences(const TRecAnswer& want, const TRecAnswer& got) {
  for (size_t i = 0; i < want.size() || i < got.size(); ++i) {
    if (i < want.size() && i < got.size() && want[i] == got[i]) continue;
    if (i >= want.size()) return "unexpected " + got[i].Label + ": " + Around(got[i].Value, 0);
    if (i >= got.size()) return "missing " + want[i].Label + ": " + Around(want[i].Value, 0);
    if (want[i].Label != got[i].Label) return "expected " + Readable(want[i].Label) + ", got " + Readable(got[i].Label);
    size_t at = 0;
    while (at < want[i].Value.size() && at < got[i].Value.size() && want[i].Value[at] == got[i].Value[at]) ++at;
    return Readable(want[i].Label) + " differs at byte " + std::to_string(at) +
           "\n  expected: " + Around(want[i].Value, at) + "\n  got:      " + Around(got[i].Value, at);
  }
  return "";
}

// The settings that differ from a new record's.
std::string SettingsText(const TINIDoc& d) {
  std::string s = d.SisuFlg ? "binary" : "decimal";
  if (d.CalFlg) s += " rounding " + std::to_string(d.CalType) + "/" + std::to_string(d.CalClm);
  if (d.UmeZeroFlg) s += " zeros " + std::to_string(d.UmeZeroClm);
  if (d.KanmaFlg) s += " grouping";
  if (d.StrFixedFlg) s += " width " + std::to_string(d.StrFixedCnt);
  if (d.StrRightFlg) s += " right";
  const std::string* replaced[] = {&d.ReplaceAdd, &d.ReplaceSub, &d.ReplaceMul, &d.ReplaceDiv,
                                   &d.ReplaceEql, &d.ReplacePai, &d.ReplaceSqr, &d.ReplaceCbr};
  const char* const shown[] = {"+", "-", "*", "/", "=", "pai", "sqrt", "cbr"};
  for (size_t k = 0; k < std::size(replaced); ++k)
    if (!replaced[k]->empty()) s += std::string(" ") + shown[k] + " as '" + Readable(*replaced[k]) + "'";
  const bool hidden[] = {d.NoDispIF,  d.NoDispROUND, d.NoDispROUNDUP, d.NoDispROUNDDOWN,
                         d.NoDispINT, d.NoDispFIX,   d.NoDispFRAC,    d.NoDispABS};
  const char* const names[] = {"if", "round", "roundup", "rounddown", "int", "fix", "frac", "abs"};
  for (size_t k = 0; k < std::size(hidden); ++k)
    if (hidden[k]) s += std::string(" hides ") + names[k];
  return s;
}

// Collects the first few differences of a run, so that one fault is not
// reported thousands of times.
class TReport {
 public:
  void Add(const std::string& what) {
    if (++count_ <= 5) ADD_FAILURE() << what;
  }
  ~TReport() {
    if (count_ > 5) ADD_FAILURE() << count_ << " cases differ in all";
  }

 private:
  int count_ = 0;
};

// One engine for many notes, as the editor keeps one for all its evaluations:
// the settings record is put into effect before each note. (The add-in makes
// one per note: every few notes start with a new engine.)
struct TKeptEngine : TCurrentEngine {
  static void Create() {
    if (!CalcEngine) CreateCalcEngine();
    CalcEngine->ApplyDocSettings();
  }
  static void Free() {}
};

class EngineRecordingTest : public ::testing::Test {
 protected:
  void SetUp() override { saved_ = INIDoc; }
  void TearDown() override { INIDoc = saved_; }
  TINIDoc saved_;
};

// The notes in four shards, which the test runner may run side by side.
class EngineRecordingNotes : public EngineRecordingTest, public ::testing::WithParamInterface<int> {};

TEST_P(EngineRecordingNotes, AsRecorded) {
  const TRecording& rec = Recording();
  ASSERT_FALSE(rec.Notes.empty());
  const size_t first = rec.Notes.size() * static_cast<size_t>(GetParam()) / 4;
  const size_t end = rec.Notes.size() * static_cast<size_t>(GetParam() + 1) / 4;
  TReport report;
  for (size_t i = first; i < end; ++i) {
    const TRecNote& note = rec.Notes[i];
    if ((i - first) % 16 == 0) FreeCalcEngine();
    const TRecAnswer got = AnswerNote<TKeptEngine>(note);
    if (got == note.Answer) continue;
    report.Add("note " + std::to_string(i) + " (" + SettingsText(note.Settings) + (note.Print ? ", print" : "") +
               ", width " + std::to_string(note.Width) + (note.AnswerOnly ? ", answer only" : "") + "):\n  " +
               Readable(note.Text.substr(0, 300)) + (note.Text.size() > 300 ? "..." : "") + "\n" +
               Differences(note.Answer, got));
  }
  FreeCalcEngine();
}

INSTANTIATE_TEST_SUITE_P(Shard, EngineRecordingNotes, ::testing::Range(0, 4));

TEST_F(EngineRecordingTest, ValueTextsAndDigitsAsRecorded) {
  const TRecording& rec = Recording();
  ASSERT_FALSE(rec.Numbers.empty());
  TReport report;
  for (size_t i = 0; i < rec.Numbers.size(); ++i) {
    const TRecNumber& number = rec.Numbers[i];
    const TRecAnswer got = AnswerNumber<TCurrentEngine>(number.Value);
    if (got != number.Answer)
      report.Add("value " + std::to_string(i) + " " + ValueHex(number.Value) + ": " + Differences(number.Answer, got));
    // The digits as a number, which the exact decimal arithmetic computes with.
    TRPPatternDigits d;
    RPPatternDigits(number.Value, d);
    if (d.Coef != std::stoull("0" + std::string(d.Digits, static_cast<size_t>(d.Count))))
      report.Add("value " + ValueHex(number.Value) + ": digits as a number " + std::to_string(d.Coef));
  }
}

TEST_F(EngineRecordingTest, NoteValueTextsUnderEveryDisplaySettingAsRecorded) {
  const TRecording& rec = Recording();
  ASSERT_FALSE(rec.Formats.empty());
  TReport report;
  for (size_t i = 0; i < rec.Formats.size(); ++i) {
    const TRecFormat& format = rec.Formats[i];
    const TRecAnswer got = AnswerFormat<TCurrentEngine>(format, rec);
    ASSERT_EQ(got.size(), format.Answer.size());
    for (size_t k = 0; k < got.size(); ++k) {
      const long double v = rec.Numbers[format.Values[k]].Value;
      // The text written into a buffer is the same.
      char buf[RP_VALUE_TEXT_SIZE];
      const std::string inBuffer(buf, RPFormatValueText(format.Settings, v, buf));
      if (got[k] != format.Answer[k] || inBuffer != format.Answer[k].Value)
        report.Add("value text of " + ValueHex(v) + " under display settings " + std::to_string(i) + " (" +
                   SettingsText(format.Settings) + ")\n  expected: " + Readable(format.Answer[k].Value) +
                   "\n  got:      " + Readable(got[k].Value) + "\n  in a buffer: " + Readable(inBuffer));
    }
  }
}

TEST_F(EngineRecordingTest, RoundingAsRecorded) {
  const TRecording& rec = Recording();
  ASSERT_FALSE(rec.Rounds.empty());
  TReport report;
  for (size_t i = 0; i < rec.Rounds.size(); ++i) {
    const TRecRound& round = rec.Rounds[i];
    const TRecAnswer got = AnswerRound<TCurrentEngine>(round, rec);
    if (got != round.Answer)
      report.Add("RoundValue(" + std::to_string(round.Digits) + ", " + std::to_string(round.Mode) + ", " +
                 ValueHex(rec.Numbers[round.Value].Value) + "): " + Differences(round.Answer, got));
  }
}

}  // namespace
