// The pane's document: whole-text round trips, offsets with CR LF counted 2, and edits here and there.
#include <gtest/gtest.h>

#include "tests/support/TestSupport.h"
#include "editor/core/PaneDocument.h"

namespace editor {
namespace {

// Lines of the text: 0 for an empty text, else the buffer lines.
int LineCount(const PaneDocument& doc) { return doc.IsEmpty() ? 0 : doc.BufferLines(); }

TEST(PaneDocument, WholeTextReadsEveryLineWithABreakAndNeverGrows) {
  struct Case {
    std::string in, out;
    int lines;
  };
  const Case cases[] = {
      {"", "", 0},
      {"a", "a\r\n", 1},
      {"a\r\n", "a\r\n", 1},
      {"a\r\n\r\n", "a\r\n\r\n", 2},
      {"\r\n", "\r\n", 1},
      {"a\nb\rc", "a\r\nb\r\nc\r\n", 3},
      {"a\r\r\nb", "a\r\n\r\nb\r\n", 3},
      {"a\rb\rc\r", "a\r\nb\r\nc\r\n", 3},
      {"a\n\rb", "a\r\n\r\nb\r\n", 3},
      {"a\rb\r\n", "a\r\nb\r\n", 2},  // ends in CR LF, a lone CR inside
      {"a\n\r\n", "a\r\n\r\n", 2},    // ends in CR LF, a lone LF inside
  };
  PaneDocument reused;  // also takes every case in turn, over the lines of the one before
  for (const Case& c : cases) {
    reused.SetText(c.in);
    EXPECT_EQ(reused.Text(), c.out) << "reused for " << c.in;
    PaneDocument doc;
    doc.SetText(c.in);
    EXPECT_EQ(doc.Text(), c.out) << c.in;
    EXPECT_EQ(LineCount(doc), c.lines) << c.in;
    PaneDocument again;
    again.SetText(doc.Text());
    EXPECT_EQ(again.Text(), c.out) << "second round of " << c.in;
    PaneDocument taken;  // keeps the storage of a text of CR LF breaks only, copies any other
    taken.TakeText(std::string(c.in));
    EXPECT_EQ(taken.Text(), c.out) << "taken " << c.in;
    EXPECT_EQ(LineCount(taken), c.lines) << "taken " << c.in;
    EXPECT_EQ(taken.TextView(), c.out) << "taken " << c.in;
  }
}

TEST(PaneDocument, OffsetsCountBreaksAsTwoAndStayOnCharacterStarts) {
  PaneDocument doc;
  // Line 0: 表 (95 5C) a; line 1: ソ (83 5C) \ b
  doc.SetText(SJ("表a\r\nソ\\b"));
  struct Case {
    int offset;
    TextPos pos;
    int back;
  };
  const Case cases[] = {
      {0, {0, 0}, 0}, {1, {0, 0}, 0},  // inside 表
      {3, {0, 3}, 3}, {4, {0, 3}, 3},  // inside the break
      {5, {1, 0}, 5}, {6, {1, 0}, 5},  // inside ソ, whose trail byte is 0x5C
      {7, {1, 2}, 7}, {8, {1, 3}, 8}, {9, {1, 4}, 9}, {99, {1, 4}, 9},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(doc.PosAt(c.offset), c.pos) << c.offset;
    EXPECT_EQ(doc.Offset(doc.PosAt(c.offset)), c.back) << c.offset;
  }
  EXPECT_EQ(doc.Length(), 9);
  EXPECT_EQ(doc.JoinedText(), SJ("表a\r\nソ\\b"));
}

TEST(PaneDocument, ReplaceAcrossLinesReturnsTheEndOfTheNewText) {
  PaneDocument doc;
  doc.SetText("one\r\ntwo\r\nthree");
  TextPos end = doc.Replace({0, 1}, {2, 2}, "X\nYY");
  EXPECT_EQ(end, (TextPos{1, 2}));
  EXPECT_EQ(doc.Text(), "oX\r\nYYree\r\n");
  EXPECT_EQ(doc.Extract({0, 2}, {1, 1}), "\r\nY");
}

// The offset of a place in a text joined with CR LF, counted on the text itself.
int PlainOffset(const std::string& joined, TextPos pos) {
  size_t at = 0;
  for (int line = 0; line < pos.line; ++line) at = joined.find("\r\n", at) + 2;
  return static_cast<int>(at) + pos.col;
}

TEST(PaneDocument, EditsAllOverTheTextKeepLinesAndOffsetsRight) {
  PaneDocument doc;
  doc.SetText("alpha\r\nbeta\r\ngamma\r\ndelta\r\nepsilon\r\nzeta");
  std::string model = doc.JoinedText();
  struct Edit {
    TextPos from, to;
    std::string text;
  };
  // Forward and back, lines made and joined, more than any room kept spare,
  // the last line break removed.
  const Edit edits[] = {
      {{4, 1}, {4, 1}, "x"},         {{4, 2}, {4, 2}, "yy"},  {{1, 0}, {1, 2}, "Q"},
      {{5, 3}, {5, 3}, "a\r\nb\nc"}, {{0, 1}, {3, 1}, ""},    {{2, 0}, {2, 0}, std::string(5000, 'L') + "\r\n"},
      {{0, 0}, {0, 0}, "\r\n\r\n"},  {{6, 1}, {6, 1}, "end"}, {{1, 0}, {4, 3}, "one\rtwo"},
  };
  auto check = [&doc, &model](const std::string& step) {
    ASSERT_EQ(doc.JoinedText(), model) << step;
    EXPECT_EQ(doc.Length(), static_cast<int>(model.size())) << step;
    for (int line = 0; line < doc.BufferLines(); ++line) {
      const int offset = PlainOffset(model, {line, 0});
      EXPECT_EQ(doc.Offset({line, 0}), offset) << step << " line " << line;
      EXPECT_EQ(doc.PosAt(offset), (TextPos{line, 0})) << step << " line " << line;
      const int end = PlainOffset(model, {line, static_cast<int>(doc.Line(line).size())});
      EXPECT_EQ(doc.PosAt(end + 1), (TextPos{line, static_cast<int>(doc.Line(line).size())})) << step;
    }
  };
  for (const Edit& e : edits) {
    const int from = PlainOffset(model, e.from);
    const int to = PlainOffset(model, e.to);
    std::string normalized;
    for (size_t i = 0; i < e.text.size(); ++i) {
      if (e.text[i] == '\r' || e.text[i] == '\n') {
        normalized += "\r\n";
        if (e.text[i] == '\r' && i + 1 < e.text.size() && e.text[i + 1] == '\n') ++i;
      } else {
        normalized += e.text[i];
      }
    }
    model.replace(static_cast<size_t>(from), static_cast<size_t>(to - from), normalized);
    const TextPos end = doc.Replace(e.from, e.to, e.text);
    check(e.text.substr(0, 20));
    EXPECT_EQ(doc.Offset(end), from + static_cast<int>(normalized.size())) << e.text.substr(0, 20);
  }
  // A line of its own text put back in front of it.
  const std::string line1(doc.Line(1));
  model.insert(static_cast<size_t>(PlainOffset(model, {1, 0})), line1);
  doc.Replace({1, 0}, {1, 0}, doc.Line(1));
  check("own line");
  model.erase(static_cast<size_t>(PlainOffset(model, {doc.BufferLines() - 1, 0})) - 2, 2);
  doc.Replace(doc.PosAt(doc.Length() - static_cast<int>(doc.Line(doc.BufferLines() - 1).size()) - 2),
              {doc.BufferLines() - 1, 0}, "");
  check("last break");
  // The text as one view, also once an edit has left the gap inside it.
  EXPECT_EQ(doc.TextView(), model + "\r\n");
  doc.Replace({1, 1}, {1, 1}, "mid");
  model.insert(static_cast<size_t>(PlainOffset(model, {1, 1})), "mid");
  EXPECT_EQ(doc.TextView(), model + "\r\n");
  check("after the view");
}

}  // namespace
}  // namespace editor
