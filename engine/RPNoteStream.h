#pragma once
// One pass over a note, line by line, from its text to its reference text: each
// line is cut into tokens, each statement is prepared, converted, evaluated and
// its hidden parts marked as soon as it is complete, and each line is written
// out as soon as nothing can change it any more. Only the lines of the
// statement still open are held, in compact records that point into the note,
// so a long note costs little more per line than a short one.
//
// It takes the same steps as the engine's tokenizer, parser, evaluator, hiding
// step and reference text (it shares their code), so a note it evaluates gives
// the same reference text and the same variables, which it leaves in the
// engine as the full steps do; a statement that fails to evaluate gives the
// engine's code and line: the statements after it are only prepared and
// marked, as the engine leaves them. It keeps no item list: the engine's full
// steps make the items and statements of a note when they are asked for, and
// take over the few notes this pass cannot finish (see Finish).
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/LibRPCore.h"
#include "engine/LibRPSF.h"
#include "engine/RPNoteEval.h"
#include "engine/RPStatementSteps.h"
#include "engine/RPTokenPasses.h"

class TRPNoteStream {
 public:
  // Where an identifier stands in the note: its offset from the note's
  // start and its length, as typed.
  struct TSpan {
    uint32_t Offset;
    uint32_t Length;
  };

  explicit TRPNoteStream(TRPSF& engine);
  TRPNoteStream(const TRPNoteStream&) = delete;
  TRPNoteStream& operator=(const TRPNoteStream&) = delete;

  // Starts a note whose reference text (each line followed by CR LF) is
  // appended to Result, or which is only evaluated when Result is null:
  // lines of at most Width bytes; PrintMode keeps page breaks as lines of
  // their own. The engine's variable table, stack, results and saved
  // variables are emptied; the variables the note assigns are saved in Vars
  // and PctVars as the engine's evaluation saves them. Identifiers (when
  // given) receives each identifier of the statements, in the order of the
  // statements and of their tokens in reverse-Polish order, as its place in
  // the note that starts at Note.
  void Begin(std::string* result, int32_t width, bool printMode, const char* note = nullptr,
             std::vector<TSpan>* identifiers = nullptr);
  // Adds the note's line number Line (without its end); the views must stay
  // valid until Finish.
  bool AddLine(std::string_view text, int32_t line);
  // Completes the last statement and writes the remaining lines.
  bool Finish();
  // Each of the three is false once the note turns out to need the engine's
  // full steps (a statement that cannot be converted or that the engine must
  // evaluate itself, a hidden call whose parts are not where they must be);
  // Result then holds an unfinished text.

  // After Finish: 0, or the code of the first statement that failed to
  // evaluate and the line its failure is pinned to.
  int32_t Code() const { return code_; }
  int32_t ErrorLine() const { return errorLine_; }

 private:
  // Cuts a line into tokens, its end included; returns the index of the
  // first token that may join (see rptokens::MayJoin), or -1, and puts the
  // index of the last one into JoinTo.
  int TokenizeLine(std::string_view text, int32_t line, int& joinTo);
  // The lines at hand as the joining pass sees them.
  struct TLinePass;
  // The blanks before the token at I.
  // Runs of one-byte blanks are no tokens of their own (see TRPNoteToken):
  // half of a note's tokens are blanks, and they matter only to the joining,
  // the spans and the reference text.
  std::string_view Blanks(int i) const {
    const TRPNoteToken& t = tokens_[static_cast<size_t>(i)];
    return std::string_view(t.OrgText.data() - t.GapLength, t.GapLength);
  }
  // Moves a text that stands right after Into's in the note onto its end.
  void JoinTexts(TRPNoteToken* into, std::string_view orgText, std::string_view text, bool folded);
  // Gives Token its folded text when folding changes it: a token of one-byte
  // characters with capitals, or one with two-byte characters.
  [[gnu::noinline]] void Fold(TRPNoteToken& token);
  // Puts Folded into the buffer as Token's folded text.
  void KeepFolded(TRPNoteToken& token, std::string_view folded);
  // Puts Token into the statements, split as Split tells; Left is the number
  // of the line's tokens from Token on, for which the open statement has room.
  bool Feed(TRPNoteToken* token, rpsteps::TStatementSplit& split, int left);
  bool StartStatement();
  bool CompleteStatement();
  // Marks the tokens from A to B and the blanks between them as hidden.
  void HideRange(TRPNoteToken* a, TRPNoteToken* b);
  // Writes the tokens of every line before Line.
  void WriteBefore(int32_t line);
  // Drops the tokens already written.
  void Compact();
  bool Fail();

  TRPSF& engine_;
  TRPFunc* operand_ = nullptr;
  TRPFunc* compare_ = nullptr;
  TRPFunc* plus_ = nullptr;
  TRPFunc* minus_ = nullptr;
  TRPNameStarts names_;
  const std::array<uint8_t, 256>& classes_;  // the scanner's tables
  const std::array<uint8_t, 256>& cutBits_;
  TRPFoldTable& fold_;
  TRPFunc sentinelFunc_;
  TRPNoteToken sentinel_;

  TRPNoteToken blanks_;                 // a run of blanks as the classification sees it
  std::vector<TRPNoteToken> tokens_;    // the lines at hand
  std::string folded_;                  // the folded texts that differ from the note's
  std::string scratch_;                 // a token's folded text while it is made
  TRPTokenRefs<TRPNoteToken> open_;     // the statement being filled, in tokens_
  std::vector<std::ptrdiff_t> openAt_;  // the same as indices while tokens_ may move
  rpsteps::TStatementSplit split_;
  int written_ = 0;  // tokens_ before this one are written out
  bool failed_ = false;
  int32_t code_ = 0;
  int32_t errorLine_ = -1;

  TRPTokenRefs<TRPNoteToken> statement_;  // the statement being completed
  TRPTokenRefs<TRPNoteToken> converted_;  // the same in reverse-Polish order
  TRPTokenRefs<TRPNoteToken> ops_;        // the conversion's operator stack, the hiding step's too
  TRPTokenRefs<TRPNoteToken> hideCommas_;
  TRPNoteEval eval_;
  TRPItem valueItem_;  // an identifier's value as the value text reads it

  std::unique_ptr<TRPDispWriter> writer_;  // null when the note is only evaluated
  const char* note_ = nullptr;
  std::vector<TSpan>* identifiers_ = nullptr;
};
