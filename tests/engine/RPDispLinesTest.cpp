// The reference text's lines: page breaks on screen and in print, cuts at the width, operators, unevaluated names.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "tests/engine/EngineTestUtil.h"
#include "engine/LibRPCore.h"

namespace {

using Lines = std::vector<std::string>;

// The reference lines (UTF-8) of a note; Evaluate false leaves every
// statement unevaluated.
Lines Show(TRPCore& engine, std::string_view note, int32_t width = 1000, bool print = false, bool evaluate = true) {
  ParsedNote parsed(engine, note);
  EXPECT_EQ(parsed.ParseCode, 0) << note;
  for (int i = 0; evaluate && i < parsed.Lines.Count(); ++i) {
    long double value;
    if (engine.CalcLine(parsed.Items, *parsed.Lines.GetLinks(i), value) != 0) break;
  }
  EXPECT_EQ(engine.MarkLines(parsed.Items, parsed.Lines), 0) << note;
  Lines sjis;
  engine.MakeDispLines(sjis, parsed.Items, width, print);
  Lines out;
  for (const std::string& line : sjis) out.push_back(U8(line));
  return out;
}

Lines Show(std::string_view note, int32_t width = 1000, bool print = false) {
  TRPCore engine;
  return Show(engine, note, width, print);
}

TEST(RPDispLinesTest, LinesOfTheReferenceText) {
  struct Case {
    const char* note;
    Lines shown;
  };
  const Case cases[] = {
      // Targets by name or by value.
      {"5 = x", {"5 = x"}},
      {"2 + 3 = y", {"2 + 3 = 5"}},
      {"2 + 3 = y\ny * 2 = z", {"2 + 3 = 5", "5 * 2 = 10"}},
      {"$ y = 1 + 2", {" y = 1 + 2"}},
      // An empty line stays; a line of a comment or of @-parts only goes.
      {"1 = a\n\n2 = b", {"1 = a", "", "2 = b"}},
      {"#just a comment#\n1 = a", {"1 = a"}},
      {"1 = a #why#", {"1 = a "}},
      {"@1 + 2 = t@\nt * 2 = u", {"3 * 2 = 6"}},
      {"1 + 2 = a @2 = b@", {"1 + 2 = 3 "}},
      // The ASCII quotation marks of a printed note are not printed.
      {"\"Load case 1\"", {"Load case 1"}},
      {"“荷重”", {"“荷重”"}},
      {"\"unclosed note", {"unclosed note"}},
      {"", {""}},
  };
  for (const Case& c : cases) EXPECT_EQ(Show(c.note), c.shown) << c.note;
}

TEST(RPDispLinesTest, PageBreaksOnScreenAndInPrint) {
  struct Case {
    const char* note;
    bool print;
    Lines shown;
  };
  const Case cases[] = {
      {"1 = a\n<P>\n2 = b", false, {"1 = a", "2 = b"}},
      {"1 = a\n<P>\n2 = b", true, {"1 = a", "<p>", "2 = b"}},
      {"<P>", false, {}},
      {"<P>", true, {"<p>"}},
      {"1 = a <P> 2 = b", false, {"1 = a ", " 2 = b"}},
      {"1 = a <P> 2 = b", true, {"1 = a ", "<p>", " 2 = b"}},
  };
  for (const Case& c : cases) {
    TRPCore engine;
    EXPECT_EQ(Show(engine, c.note, 1000, c.print), c.shown) << c.note << (c.print ? " (print)" : "");
  }
}

TEST(RPDispLinesTest, LinesAreCutAtTheWidthBetweenWholeCharacters) {
  struct Case {
    const char* note;
    int32_t width;
    Lines shown;
  };
  const Case cases[] = {
      {"\"abcdefghijklmnopqrstuvwxy\"", 10, {"abcdefghij", "klmnopqrst", "uvwxy"}},
      {"\"abcdefghijklmnopqrst\"", 10, {"abcdefghij", "klmnopqrst"}},
      // The two-byte あ would straddle the 10th byte: it moves whole.
      {"\"abcdefghiあいう\"", 10, {"abcdefghi", "あいう"}},
      // The cut runs over the tokens of a line, and the next line starts afresh.
      {"12345 + 67890 = x\n1 = a", 8, {"12345 + ", "67890 = ", "80235", "1 = a"}},
      // Widths below 2 count as 2, so that a two-byte character always fits.
      {"\"abcあ\"", 1, {"ab", "c", "あ"}},
      {"\"abcあ\"", 0, {"ab", "c", "あ"}},
      {"\"abcあ\"", -5, {"ab", "c", "あ"}},
  };
  for (const Case& c : cases) EXPECT_EQ(Show(c.note, c.width), c.shown) << c.note << " width " << c.width;
}

TEST(RPDispLinesTest, LongLinesAndUnfinishedLines) {
  // Lines longer than the writer's first room for one, with and without a cut.
  const std::string long_(600, 'a');
  EXPECT_EQ(Show("\"" + long_ + "\""), Lines{long_});
  EXPECT_EQ(Show("\"" + long_ + "\"", 300), (Lines{long_.substr(0, 300), long_.substr(300)}));

  // A line without its end yet is in the text after Flush, and goes on.
  std::string out;
  TRPDispWriter writer(1000, false, out);
  const auto none = [](const TRPItem&) { return std::string_view(); };
  TRPItem number;
  number.Kind = rkNumber;
  number.OrgText = "12";
  writer.Add(number, none);
  writer.Flush();
  EXPECT_EQ(out, "12");
  writer.Flush();
  EXPECT_EQ(out, "12");
  writer.Add(number, none);
  TRPItem end;
  end.Kind = rkEndOfLine;
  writer.Add(end, none);
  writer.Flush();
  EXPECT_EQ(out, "1212\r\n");
}

// Many lines, some cut at the width, with the text taken out between items
// or not at all: the same text, and every line end where the text has it.
TEST(RPDispLinesTest, ManyLinesWithFlushesBetweenTheItems) {
  const auto none = [](const TRPItem&) { return std::string_view(); };
  TRPItem first, second, end;
  first.Kind = second.Kind = rkNumber;
  first.OrgText = "12345";
  second.OrgText = "678";
  end.Kind = rkEndOfLine;
  for (const int32_t width : {1000, 7}) {
    for (const int flushEvery : {0, 1, 3}) {
      std::string out, outWithoutEnds;
      std::vector<size_t> ends;
      TRPDispWriter writer(width, false, out, &ends);
      TRPDispWriter withoutEnds(width, false, outWithoutEnds);
      int added = 0;
      const auto flush = [&] {
        if (flushEvery != 0 && ++added % flushEvery == 0) {
          writer.Flush();
          withoutEnds.Flush();
        }
      };
      for (int line = 0; line < 2000; ++line) {
        for (TRPDispWriter* w : {&writer, &withoutEnds}) w->Add(first, none);
        flush();
        for (TRPDispWriter* w : {&writer, &withoutEnds}) w->AddBlanks(" ", false);
        flush();
        for (TRPDispWriter* w : {&writer, &withoutEnds}) w->Add(second, none);
        flush();
        for (TRPDispWriter* w : {&writer, &withoutEnds}) w->Add(end, none);
        flush();
      }
      writer.Flush();
      withoutEnds.Flush();
      EXPECT_EQ(outWithoutEnds, out) << "width " << width << ", flushed every " << flushEvery;
      std::string expected;
      for (int line = 0; line < 2000; ++line) expected += width == 7 ? "12345 6\r\n78\r\n" : "12345 678\r\n";
      EXPECT_EQ(out, expected) << "width " << width << ", flushed every " << flushEvery;
      std::vector<size_t> lineEnds;
      for (size_t at = expected.find("\r\n"); at != std::string::npos; at = expected.find("\r\n", at + 2))
        lineEnds.push_back(at);
      EXPECT_EQ(ends, lineEnds) << "width " << width << ", flushed every " << flushEvery;
    }
  }
}

// Identifiers shown by value one after the other: each shows the text of its
// own value and rounding, however close to the one before.
TEST(RPDispLinesTest, EachIdentifierShowsItsOwnValueAndRounding) {
  const std::string longText(40, '9');
  const auto text = [&longText](const TRPItem& ident) -> std::string {
    if (ident.Value == 7) return longText;
    return (std::signbit(ident.Value) ? "-" : "+") + std::to_string(static_cast<int>(ident.Value)) + "/" +
           std::to_string(ident.RoundMode) + "/" + std::to_string(ident.RoundDigits);
  };
  struct Shown {
    long double value;
    int32_t mode, digits;
  };
  const Shown idents[] = {{1, -1, 0},     {1, -1, 0}, {1, 0, 0},      {1, 0, 2},  {1, 0, 2},    {0.0L, -1, 0},
                          {-0.0L, -1, 0}, {7, -1, 0}, {7, -1, 0},     {2, -1, 0}, {7, -1, 0},   {1, 0, 0},
                          {2, -1, 0},     {1, -1, 0}, {-0.0L, -1, 0}, {1, 0, 2},  {0.0L, -1, 0}};
  std::string out, expected;
  TRPDispWriter writer(1000, false, out);
  for (const Shown& shown : idents) {
    TRPItem ident;
    ident.Kind = rkIdent;
    ident.Value = shown.value;
    ident.RoundMode = shown.mode;
    ident.RoundDigits = shown.digits;
    writer.Add(ident, text);
    expected += text(ident);
  }
  writer.Flush();
  EXPECT_EQ(out, expected);
}

TEST(RPDispLinesTest, OperatorsShowTheirDisplayText) {
  TRPCore engine;
  engine.Funcs.Find("*")->DispText = SJ("×");
  engine.Funcs.Find("-")->DispText = SJ("－");
  engine.Funcs.Find("=")->DispText = SJ("＝");
  engine.Funcs.Find("sqrt")->DispText = SJ("√");
  // A unary sign and an "=" that compares have entries of their own and are
  // shown as typed.
  EXPECT_EQ(Show(engine, "-2 - 1 = b\n2 * 3 = c\n1 = 2\nsqrt(4) = d"),
            (Lines{"-2 － 1 ＝ -3", "2 × 3 ＝ 6", "1 = 2", "√(4) ＝ 2"}));
  // A replacement holding a line end stays within its line.
  engine.Funcs.Find("+")->DispText = "\r\n+";
  EXPECT_EQ(Show(engine, "1 + 2 = e\n3 = f"), (Lines{"1 \r\n+ 2 ＝ 3", "3 ＝ f"}));
}

TEST(RPDispLinesTest, UnevaluatedIdentifiersShowZero) {
  TRPCore engine;
  EXPECT_EQ(Show(engine, "1 + 2 = x\nx * 2 = y", 1000, false, false), (Lines{"1 + 2 = 0", "0 * 2 = 0"}));
}

}  // namespace
