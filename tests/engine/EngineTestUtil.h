#pragma once
// Helpers for the engine tests: notes are written in UTF-8 and handed to the
// engine as code page 932 lines; results are read back as short UTF-8 texts.
#include <string>
#include <string_view>
#include <vector>

#include "engine/LibRPCore.h"
#include "tests/support/TestSupport.h"

// The lines of a note written in UTF-8, split at "\n", as CP932 bytes.
inline std::vector<std::string> NoteLines(std::string_view utf8) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (;;) {
    size_t end = utf8.find('\n', start);
    lines.push_back(SJ(utf8.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start)));
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return lines;
}

// A statement in reverse-Polish order: the tokens as typed, blank-separated.
inline std::string StatementText(const TRPLinks& statement) {
  std::string out;
  for (int i = 0; i < statement.Count(); ++i) {
    if (i) out += ' ';
    out += U8(statement.GetItem(i)->OrgText);
  }
  return out;
}

// All statements, separated by " | ".
inline std::string StatementsText(const TRPLines& lines) {
  std::string out;
  for (int i = 0; i < lines.Count(); ++i) {
    if (i) out += " | ";
    out += StatementText(*lines.GetLinks(i));
  }
  return out;
}

// The first token typed as `utf8`, or null.
inline TRPItem* FindToken(const TRPItems& items, std::string_view utf8) {
  std::string sjis = SJ(utf8);
  for (int i = 0; i < items.Count(); ++i)
    if (items.GetItem(i)->OrgText == sjis) return items.GetItem(i);
  return nullptr;
}

// A note tokenized and parsed by one engine, ready to evaluate.
struct ParsedNote {
  TRPItems Items;
  TRPLines Lines;
  int32_t ParseCode = 0;

  ParsedNote(TRPCore& engine, std::string_view utf8) {
    engine.Tokenize(NoteLines(utf8), Items);
    ParseCode = engine.Parse(Items, Lines);
  }
};
