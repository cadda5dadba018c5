// TRPNoteStream: tokens line by line, each statement worked when complete, each line written when final.
#include "engine/RPNoteStream.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <climits>
#include <memory>

#include "engine/RPHidingSteps.h"
#include "engine/RPStatementSteps.h"

namespace {

// Tokens are made in the order of the note and stay in one array while a
// statement is worked on.
bool LiesBefore(const TRPNoteToken* a, const TRPNoteToken* b) { return a < b; }

// A token as cut: a fresh record with its texts, place and gap.
[[gnu::always_inline]] inline TRPNoteToken& NewToken(std::vector<TRPNoteToken>& tokens, std::string_view org,
                                                     size_t col, int32_t line, uint32_t gap) {
  TRPNoteToken& token = tokens.emplace_back();
  token.Text = token.OrgText = org;
  token.Col = static_cast<int32_t>(col);
  token.Line = line;
  token.GapLength = gap;
  return token;
}

// No token needs to be told of: a failure here leaves the note to the full steps.
constexpr auto Ignore = [](TRPNoteToken*) {};

}  // namespace

TRPNoteStream::TRPNoteStream(TRPSF& engine)
    : engine_(engine),
      operand_(engine.Funcs.Find("")),
      compare_(engine.Funcs.Find("==")),
      plus_(engine.Funcs.Find("++")),
      minus_(engine.Funcs.Find("--")),
      names_(engine.Funcs),
      classes_(RPByteClasses()),
      cutBits_(RPCutBits()),
      fold_(engine.FoldTable()),
      eval_(engine) {
  // The bottom of the conversion's operator stack: an operand of the lowest priority.
  if (operand_) sentinelFunc_ = *operand_;
  sentinelFunc_.Priority = -1;
  sentinel_.Func = &sentinelFunc_;
  sentinel_.Kind = rkNumber;
}

void TRPNoteStream::Begin(std::string* result, int32_t width, bool printMode, const char* note,
                          std::vector<TSpan>* identifiers) {
  eval_.Begin();
  note_ = note;
  identifiers_ = identifiers;
  tokens_.clear();
  folded_.clear();
  open_.Clear();
  split_ = {};
  written_ = 0;
  failed_ = false;
  code_ = 0;
  errorLine_ = -1;
  writer_.reset();
  if (result) writer_ = std::make_unique<TRPDispWriter>(width, printMode, *result);
}

// The lines at hand as the joining pass sees them: runs of one-byte blanks
// are gaps, not tokens.
struct TRPNoteStream::TLinePass {
  TRPNoteStream& Stream;
  int Count() const { return static_cast<int>(Stream.tokens_.size()); }
  TRPNoteToken* At(int i) const { return &Stream.tokens_[static_cast<size_t>(i)]; }
  void Move(int from, int to) { Stream.tokens_[static_cast<size_t>(to)] = Stream.tokens_[static_cast<size_t>(from)]; }
  void Truncate(int n) { Stream.tokens_.erase(Stream.tokens_.begin() + n, Stream.tokens_.end()); }
  std::string_view Blanks(int i) const { return Stream.Blanks(i); }
  void Join(TRPNoteToken* into, const TRPNoteToken* next) {
    Stream.JoinTexts(into, next->OrgText, next->Text, next->Folded);
  }
  void JoinBlanks(TRPNoteToken* into, std::string_view blanks) { Stream.JoinTexts(into, blanks, blanks, false); }
};

bool TRPNoteStream::AddLine(std::string_view text, int32_t line) {
  if (failed_) return false;
  const int first = static_cast<int>(tokens_.size());
  // The open statement points into the tokens, which move when the array
  // grows: a line of N bytes makes at most N + 1 of them, so only a line
  // that may not fit the room left needs their places kept as indices.
  const bool mayMove = tokens_.capacity() - tokens_.size() <= text.size();
  if (mayMove) {
    openAt_.clear();
    for (int i = 0; i < open_.Count(); ++i) openAt_.push_back(open_.GetItem(i) - tokens_.data());
  }
  int joinTo = -1;
  const int joinFrom = TokenizeLine(text, line, joinTo);
  assert(tokens_.size() - static_cast<size_t>(first) <= text.size() + 1);
  if (mayMove) {
    open_.Clear();
    for (std::ptrdiff_t i : openAt_) open_.Append(tokens_.data() + i);
  }
  if (joinFrom >= 0) {
    // Nothing before the token ahead of the first one that may join can
    // change, nor anything from the second token after the last one.
    TLinePass pass{*this};
    RPJoinTokens(pass, std::max(first, joinFrom - 1), joinTo + 2);
  }
  // Each token is classified in order and put into the statements at once.
  TRPClassifier classifier(operand_, names_);
  // Nothing adds or drops tokens until the line is done.
  TRPNoteToken* const tokens = tokens_.data();
  const int count = static_cast<int>(tokens_.size());
  // The split's state is held here, out of the way of the stores into the tokens.
  rpsteps::TStatementSplit split = split_;
  open_.Reserve(count - first);
  for (int i = first; i < count; ++i) {
    TRPNoteToken& token = tokens[i];
    if (classifier.InSpan() && token.GapLength > 0) {
      // The blanks are classified where they stand, as a token would be.
      blanks_ = TRPNoteToken();
      blanks_.Text = blanks_.OrgText = Blanks(i);
      classifier.Classify(&blanks_);
      token.GapHidden = blanks_.Mark != rmNone && blanks_.Mark != rmNote;
    }
    classifier.Classify(&token);
    if (!rpsteps::IsPassedOver(token.Kind) && !Feed(&token, split, count - i)) return false;
  }
  split_ = split;
  // Lines before the open statement's first one are final.
  WriteBefore(open_.Count() == 0 ? line + 1 : open_.GetItem(0)->Line);
  if (written_ >= 1024) Compact();
  return true;
}

int TRPNoteStream::TokenizeLine(std::string_view text, int32_t line, int& joinTo) {
  uint32_t gap = 0;
  int joinFrom = -1;
  RPCutLine(text, classes_, cutBits_, [&](size_t pos, size_t len, bool plain, bool capitals) {
    const std::string_view org(text.data() + pos, len);
    if (plain && org[0] == ' ') {
      // One-byte blanks are a gap; any others have a folded text of their own.
      gap = static_cast<uint32_t>(len);
      return;
    }
    TRPNoteToken& token = NewToken(tokens_, org, pos, line, gap);
    // Folding lowers the capitals of one-byte tokens and maps the others.
    if (!plain || capitals) Fold(token);
    if (rptokens::MayJoin(token.Text, gap > 0)) {
      joinTo = static_cast<int>(tokens_.size()) - 1;
      if (joinFrom < 0) joinFrom = joinTo;
    }
    gap = 0;
  });
  NewToken(tokens_, text.substr(text.size()), text.size(), line, gap).Kind = rkEndOfLine;
  return joinFrom;
}

void TRPNoteStream::Fold(TRPNoteToken& token) {
  // Most tokens with two-byte characters fold to themselves.
  if (fold_.Keeps(token.OrgText)) return;
  scratch_.clear();
  fold_.Append(token.OrgText, scratch_);
  if (scratch_ != token.OrgText) KeepFolded(token, scratch_);
}

void TRPNoteStream::JoinTexts(TRPNoteToken* into, std::string_view orgText, std::string_view text, bool folded) {
  // Joined texts stand side by side in the note; their folded texts are one
  // view when they stand side by side too.
  into->OrgText = std::string_view(into->OrgText.data(), into->OrgText.size() + orgText.size());
  if (into->Folded == folded && into->Text.data() + into->Text.size() == text.data()) {
    into->Text = std::string_view(into->Text.data(), into->Text.size() + text.size());
    return;
  }
  std::string joined(into->Text);
  joined += text;
  KeepFolded(*into, joined);
}

void TRPNoteStream::KeepFolded(TRPNoteToken& token, std::string_view folded) {
  // The buffer may move as it grows: the views into it move along.
  const char* const before = folded_.data();
  const size_t at = folded_.size();
  folded_.append(folded);
  const char* const data = folded_.data();
  if (data != before)
    for (TRPNoteToken& t : tokens_)
      if (t.Folded && &t != &token) t.Text = std::string_view(data + (t.Text.data() - before), t.Text.size());
  token.Text = std::string_view(data + at, folded.size());
  token.Folded = true;
}

[[gnu::always_inline]] inline bool TRPNoteStream::Feed(TRPNoteToken* token, rpsteps::TStatementSplit& split, int left) {
  if (split.Starts(token, open_)) {
    if (!StartStatement()) return false;
    open_.Reserve(left);
  }
  open_.Push(token);
  return true;
}

bool TRPNoteStream::StartStatement() {
  // Nothing on lines before the new statement can change any more.
  if (open_.Count() > 0 && !CompleteStatement()) return false;
  open_.Clear();
  return true;
}

bool TRPNoteStream::CompleteStatement() {
  // Every list the steps fill holds at most the statement's tokens and the
  // conversion's sentinel.
  // The open statement's list becomes the one the steps work on; the
  // steps' former list is the next statement's.
  statement_.Swap(open_);
  const int room = statement_.Count() + 1;
  converted_.Reset(room);
  ops_.Reset(room);
  rpsteps::PrepareStatement(
      statement_, compare_,
      [this](TRPNoteToken* t) {
        // The two entries are looked up once, not for every sign.
        rpsteps::SetSign(t, [this](std::string_view name) { return name == "++" ? plus_ : minus_; });
      },
      Ignore);
  {
    TRPTokenStack<TRPNoteToken> out(converted_);
    TRPTokenStack<TRPNoteToken> ops(ops_);
    if (rpsteps::ConvertStatement<TRPNoteToken>(statement_, out, ops, &sentinel_, Ignore) != 0) return Fail();
  }
  // Once a statement has failed, the later ones are only prepared and
  // marked, as the engine leaves them.
  if (code_ == 0) {
    TRPNoteToken* errorToken = nullptr;
    const int32_t code = eval_.Evaluate(converted_, errorToken);
    if (code == kRPNoteUnsure) return Fail();
    if (code != 0) {
      code_ = code;
      errorLine_ = errorToken->Line;
    }
  }
  // One walk gives the identifiers and tells whether a hidden call is there
  // (the tables are read after the evaluation, as the engine's steps do).
  bool hidden = false;
  const int count = converted_.Count();
  for (int i = 0; i < count; ++i) {
    const TRPNoteToken* t = converted_.GetItem(i);
    const int32_t kind = t->Kind;
    if (kind == rkIdent) {
      if (identifiers_)
        identifiers_->push_back(
            {static_cast<uint32_t>(t->OrgText.data() - note_), static_cast<uint32_t>(t->OrgText.size())});
    } else if (kind == rkFunction && t->Func && !t->Func->Disp) {
      hidden = true;
    }
  }
  if (!hidden) return true;
  hideCommas_.Reset(room);
  try {
    RPMarkHidden<TRPNoteToken>(
        converted_, ops_, hideCommas_, LiesBefore, [this](TRPNoteToken* a, TRPNoteToken* b) { HideRange(a, b); },
        Ignore);
  } catch (const EHidePosition&) {
    return Fail();
  }
  return true;
}

void TRPNoteStream::HideRange(TRPNoteToken* a, TRPNoteToken* b) {
  for (TRPNoteToken* t = a; t <= b; ++t) t->Mark = rmHidden;
  // The blanks before each token after A.
  for (TRPNoteToken* t = a + 1; t <= b; ++t) t->GapHidden = true;
}

void TRPNoteStream::WriteBefore(int32_t line) {
  const TRPNoteToken* const first = tokens_.data();
  const TRPNoteToken* const end = first + tokens_.size();
  const TRPNoteToken* to = first + written_;
  if (writer_) {
    to = writer_->AddTokens(to, end, line, [this](const TRPNoteToken& ident) {
      valueItem_.Value = ident.Value;
      valueItem_.RoundMode = ident.RoundMode;
      valueItem_.RoundDigits = ident.RoundDigits;
      // The text as the note's engine writes it, without a copy.
      return engine_.KeptValueText(engine_.ItemValue(&valueItem_));
    });
  } else {
    while (to < end && to->Line < line) ++to;
  }
  written_ = static_cast<int>(to - first);
}

void TRPNoteStream::Compact() {
  const size_t drop = static_cast<size_t>(written_);
  tokens_.erase(tokens_.begin(), tokens_.begin() + static_cast<std::ptrdiff_t>(drop));
  // The folded texts of the tokens kept move to a buffer of their own.
  std::string kept;
  std::vector<size_t> offsets;
  for (const TRPNoteToken& t : tokens_)
    if (t.Folded) {
      offsets.push_back(kept.size());
      kept.append(t.Text);
    }
  folded_.swap(kept);
  size_t k = 0;
  for (TRPNoteToken& t : tokens_)
    if (t.Folded) t.Text = std::string_view(folded_.data() + offsets[k++], t.Text.size());
  // The open statement is never written yet.
  open_.Shift(-static_cast<std::ptrdiff_t>(drop));
  written_ = 0;
}

bool TRPNoteStream::Fail() {
  failed_ = true;
  return false;
}

bool TRPNoteStream::Finish() {
  if (failed_) return false;
  if (open_.Count() > 0 && !CompleteStatement()) return false;
  WriteBefore(INT32_MAX);
  if (writer_) writer_->Flush();
  eval_.End();
  return true;
}
