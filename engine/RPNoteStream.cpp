#include "engine/RPNoteStream.h"

#include <algorithm>
#include <climits>
#include <memory>

#include "engine/RPHidingSteps.h"
#include "engine/RPStatementSteps.h"

namespace {

// The lines at hand as the token passes see them.
struct TTokensPass {
  std::vector<TRPNoteToken>& Tokens;
  int Count() const { return static_cast<int>(Tokens.size()); }
  TRPNoteToken* At(int i) const { return &Tokens[static_cast<size_t>(i)]; }
  void Move(int from, int to) { Tokens[static_cast<size_t>(to)] = Tokens[static_cast<size_t>(from)]; }
  void Truncate(int n) { Tokens.resize(static_cast<size_t>(n)); }
};

// Joined tokens stand side by side in the note and in the folded texts, so
// their texts are one view each.
void JoinViews(TRPNoteToken* into, const TRPNoteToken* next) {
  into->Text = std::string_view(into->Text.data(), into->Text.size() + next->Text.size());
  into->OrgText = std::string_view(into->OrgText.data(), into->OrgText.size() + next->OrgText.size());
}

// The statement being filled, as the splitting rules read it.
struct TOpenStatement {
  const std::vector<int>& Indices;
  const std::vector<TRPNoteToken>& Tokens;
  int Count() const { return static_cast<int>(Indices.size()); }
  const TRPNoteToken* GetItem(int i) const {
    return &Tokens[static_cast<size_t>(Indices[static_cast<size_t>(i)])];
  }
};

// Tokens are made in the order of the note and stay in one array while a
// statement is worked on.
bool LiesBefore(const TRPNoteToken* a, const TRPNoteToken* b) { return a < b; }

void HideRange(TRPNoteToken* a, TRPNoteToken* b) {
  for (TRPNoteToken* t = a; t <= b; ++t) t->Mark = rmHidden;
}

template <class T>
void Ignore(T*) {}

}  // namespace

TRPNoteStream::TRPNoteStream(TRPSF& engine)
    : engine_(engine),
      operand_(engine.Funcs.Find("")),
      compare_(engine.Funcs.Find("==")),
      plus_(engine.Funcs.Find("++")),
      minus_(engine.Funcs.Find("--")),
      names_(engine.Funcs) {
  // The bottom of the conversion's operator stack: an operand of the lowest priority.
  if (operand_) sentinelFunc_ = *operand_;
  sentinelFunc_.Priority = -1;
  sentinel_.Func = &sentinelFunc_;
  sentinel_.Kind = rkNumber;
}

void TRPNoteStream::Begin(std::string& result, int32_t width, bool printMode) {
  engine_.Stack.Clear();
  engine_.ErrItems.Clear();
  engine_.VarTable.Clear();
  engine_.Results.Clear();
  assigned_.Clear();
  tokens_.clear();
  folded_.clear();
  open_.clear();
  started_ = false;
  prev_ = -1;
  written_ = 0;
  failed_ = false;
  writer_ = std::make_unique<TRPDispWriter>(width, printMode, TRPDispBuilder::AppendTo(result));
}

bool TRPNoteStream::AddLine(std::string_view text, int32_t line) {
  if (failed_) return false;
  const int first = static_cast<int>(tokens_.size());
  TokenizeLine(text, line);
  TTokensPass pass{tokens_};
  RPJoinTokens(pass, first, JoinViews);
  RPClassifyTokens(pass, first, engine_.Funcs, operand_, names_);
  if (!FeedStatements(first)) return false;
  // Lines before the open statement's first one are final.
  WriteBefore(open_.empty() ? line + 1 : tokens_[static_cast<size_t>(open_.front())].Line);
  if (written_ >= 1024) Compact();
  return true;
}

void TRPNoteStream::TokenizeLine(std::string_view text, int32_t line) {
  // The folded texts go to one buffer; the views are made once the line is
  // done, as the buffer may move while it grows.
  const char* const before = folded_.data();
  const size_t first = tokens_.size();
  const size_t foldedStart = folded_.size();
  int32_t col = 0;
  size_t pos = 0;
  while (pos < text.size()) {
    const size_t len = RPTokenLength(text.substr(pos));
    TRPNoteToken& token = tokens_.emplace_back();
    token.OrgText = text.substr(pos, len);
    const size_t at = folded_.size();
    engine_.AppendFolded(token.OrgText, folded_);
    // The offset for now; the view below.
    token.Text = std::string_view(nullptr, folded_.size() - at);
    token.Col = col;
    token.Line = line;
    col += static_cast<int32_t>(len);
    pos += len;
  }
  TRPNoteToken& end = tokens_.emplace_back();
  end.Col = col;
  end.Line = line;
  end.Kind = rkEndOfLine;
  const char* const data = folded_.data();
  if (data != before)
    for (size_t i = 0; i < first; ++i) {
      TRPNoteToken& t = tokens_[i];
      t.Text = std::string_view(data + (t.Text.data() - before), t.Text.size());
    }
  size_t offset = foldedStart;
  for (size_t i = first; i < tokens_.size(); ++i) {
    TRPNoteToken& t = tokens_[i];
    t.Text = std::string_view(data + offset, t.Text.size());
    offset += t.Text.size();
  }
}

bool TRPNoteStream::FeedStatements(int first) {
  using namespace rpsteps;
  for (int i = first; i < static_cast<int>(tokens_.size()); ++i) {
    const TRPNoteToken* token = &tokens_[static_cast<size_t>(i)];
    if (IsPassedOver(token->Kind)) continue;
    const TRPNoteToken* prev = prev_ >= 0 ? &tokens_[static_cast<size_t>(prev_)] : nullptr;
    if (!started_ || StartsStatement(token, prev)) {
      if (!StartStatement()) return false;
    }
    if (MinusStartsStatement(TOpenStatement{open_, tokens_}, token, prev)) {
      if (!StartStatement()) return false;
    }
    open_.push_back(i);
    prev_ = i;
  }
  return true;
}

bool TRPNoteStream::StartStatement() {
  if (started_) {
    if (!CompleteStatement()) return false;
    // Nothing on lines before the new statement can change any more.
  }
  open_.clear();
  started_ = true;
  return true;
}

void TRPNoteStream::SetSign(TRPNoteToken* token) const {
  if (token->Text == "+") {
    token->Kind = rkUnary;
    token->Func = plus_;
  } else if (token->Text == "-") {
    token->Kind = rkUnary;
    token->Func = minus_;
  }
}

bool TRPNoteStream::CompleteStatement() {
  statement_.Clear();
  for (int i : open_) statement_.Push(&tokens_[static_cast<size_t>(i)]);
  rpsteps::PrepareStatement(
      statement_, compare_, [this](TRPNoteToken* t) { SetSign(t); }, Ignore<TRPNoteToken>);
  converted_.Clear();
  if (rpsteps::ConvertStatement<TRPNoteToken>(statement_, converted_, ops_, &sentinel_, Ignore<TRPNoteToken>) != 0)
    return Fail();
  if (!Evaluate()) return Fail();
  try {
    RPMarkHidden<TRPNoteToken>(converted_, LiesBefore, HideRange, Ignore<TRPNoteToken>);
  } catch (const EHidePosition&) {
    return Fail();
  }
  return true;
}

bool TRPNoteStream::Evaluate() {
  // The engine evaluates the statement on items of its own kind, made for
  // this statement only; what it leaves in them goes back to the tokens.
  scratch_.Clear();
  scratchLinks_.Clear();
  for (int k = 0; k < converted_.Count(); ++k) {
    const TRPNoteToken* t = converted_.GetItem(k);
    TRPItem* item = scratch_.NewItem();
    if (t->Kind == rkNumber || t->Kind == rkIdent) item->Text.assign(t->Text);
    item->Value = t->Value;
    item->Col = t->Col;
    item->Line = t->Line;
    item->RoundMode = t->RoundMode;
    item->RoundDigits = t->RoundDigits;
    item->Func = t->Func;
    item->State = t->State;
    item->Kind = t->Kind;
    item->Mark = t->Mark;
    scratchLinks_.Push(item);
  }
  long double value;
  if (engine_.CalcLine(scratch_, scratchLinks_, value) != 0) return false;
  for (int k = 0; k < converted_.Count(); ++k) {
    TRPNoteToken* t = converted_.GetItem(k);
    const TRPItem* item = scratchLinks_.GetItem(k);
    t->Value = item->Value;
    t->RoundMode = item->RoundMode;
    t->RoundDigits = item->RoundDigits;
    t->State = item->State;
  }
  KeepAssigned();
  engine_.Results.Clear();
  return true;
}

void TRPNoteStream::KeepAssigned() {
  // The variable table refers to result items; results are made anew for
  // every statement, so the assigned ones move to items kept for the note.
  kept_.clear();
  for (int k = 1; k < converted_.Count(); ++k) {
    if (converted_.GetItem(k)->Kind != rkLet) continue;
    TRPItem* entry = engine_.VarTable.Find(scratchLinks_.GetItem(k - 1)->Text);
    if (!entry || std::find(kept_.begin(), kept_.end(), entry) != kept_.end()) continue;
    TRPItem* copy = assigned_.NewItem();
    *copy = *entry;
    engine_.VarTable.Put(copy);
    kept_.push_back(copy);
  }
}

void TRPNoteStream::WriteBefore(int32_t line) {
  const auto valueText = [this](const TRPNoteToken& t) {
    valueItem_.Value = t.Value;
    valueItem_.RoundMode = t.RoundMode;
    valueItem_.RoundDigits = t.RoundDigits;
    return engine_.ValueText(&valueItem_);
  };
  for (; written_ < static_cast<int>(tokens_.size()); ++written_) {
    const TRPNoteToken& t = tokens_[static_cast<size_t>(written_)];
    if (t.Line >= line) break;
    writer_->Add(t, valueText);
  }
}

void TRPNoteStream::Compact() {
  const size_t drop = static_cast<size_t>(written_);
  // The folded texts of the tokens kept start with the first of them.
  const char* const before = folded_.data();
  const size_t foldedDrop =
      drop < tokens_.size() ? static_cast<size_t>(tokens_[drop].Text.data() - before) : folded_.size();
  tokens_.erase(tokens_.begin(), tokens_.begin() + static_cast<std::ptrdiff_t>(drop));
  folded_.erase(0, foldedDrop);
  const char* const data = folded_.data();
  for (TRPNoteToken& t : tokens_)
    t.Text = std::string_view(data + (t.Text.data() - before - foldedDrop), t.Text.size());
  // The open statement and the token put into it last are never written yet.
  for (int& i : open_) i -= static_cast<int>(drop);
  if (prev_ >= 0) prev_ -= static_cast<int>(drop);
  written_ = 0;
}

bool TRPNoteStream::Fail() {
  failed_ = true;
  return false;
}

bool TRPNoteStream::Finish() {
  if (failed_) return false;
  if (started_ && !CompleteStatement()) return false;
  WriteBefore(INT32_MAX);
  return true;
}
