// The parser: items split into statements as they come, then each statement in reverse-Polish order.
#include "engine/LibRPCore.h"
#include "engine/RPStatementSteps.h"

namespace {

using namespace rpsteps;

// The split: the written items in statements. Statements are not bound to lines.
// The items are fed in order, all at once or a line at a time as they are
// made; Done is called with each statement as soon as it is complete: the
// decisions here look only at the statement being filled and at the item put last.
class TStatementSplitter {
 public:
  explicit TStatementSplitter(TRPLines& work) : work_(work) {}

  // Splits the items from First to the end of the list.
  template <class Done>
  void Feed(TRPItems& items, int first, Done done) {
    for (int i = first; i < items.Count(); ++i) {
      TRPItem* item = items.GetItem(i);
      if (IsPassedOver(item->Kind)) continue;
      items.Current = item;
      if (split_.Starts(item, *current_)) Start(done);
      current_->AddItem(item);
    }
  }
  // Hands over the last statement.
  template <class Done>
  void Finish(Done done) {
    if (current_ != &empty_) done(*current_);
  }

 private:
  template <class Done>
  void Start(Done& done) {
    if (current_ != &empty_) done(*current_);
    current_ = work_.NewLinks();
    current_->Reserve(kStatementRoom);
  }

  // Room for the items of a common statement, taken at once.
  static constexpr int kStatementRoom = 16;

  TRPLines& work_;
  TStatementSplit split_;
  TRPLinks empty_;               // the statement before the first
  TRPLinks* current_ = &empty_;  // the statement being filled
};

// Statements from items: the split and, for each statement as it is complete,
// its steps (PrepareStatement) and its conversion to reverse-Polish order.
// The items may come all at once or a line at a time while they are made, so
// that each line is split while it is at hand.
class TStatementBuilder {
 public:
  TStatementBuilder(TRPCore& core, TRPItems& items, TRPLines& work, TRPLines& lines)
      : core_(core), items_(items), lines_(lines), splitter_(work) {
    work.Clear();
    lines.Clear();
    // The conversion: reverse-Polish order by an operator stack on which
    // operands wait too, until an item of lower or equal priority arrives. It
    // runs only when every statement passed its steps, and stops at the first
    // statement it cannot convert; each statement is converted right after
    // its own steps, while its items are at hand.
    if (const TRPFunc* operand = core.Funcs.Find("")) sentinelFunc_ = *operand;
    sentinelFunc_.Priority = -1;
    sentinel_.Func = &sentinelFunc_;
    compare_ = core.Funcs.Find("==");
  }

  // Splits the items from First on; nothing once a statement failed its steps.
  void Feed(int first) {
    if (failed_) return;
    Guard([&] { splitter_.Feed(items_, first, [this](TRPLinks& st) { Complete(st); }); });
  }

  // Completes the last statement; the code of the first failure, or 0.
  int32_t Finish() {
    if (!failed_) Guard([&] { splitter_.Finish([this](TRPLinks& st) { Complete(st); }); });
    if (!failed_ && failedAt_) items_.Current = failedAt_;
    if (code_ != 0) items_.SetError(code_);
    return code_;
  }

 private:
  template <class Work>
  void Guard(Work work) {
    try {
      work();
    } catch (...) {
      // A statement that fails its steps leaves nothing converted.
      code_ = RPERR_PARSE;
      lines_.Clear();
      failed_ = true;
    }
  }

  // Steps A to C of a complete statement, then its conversion.
  void Complete(TRPLinks& st) {
    PrepareStatement(
        st, compare_, [this](TRPItem* item) { core_.SetUnarySign(item); },
        [this](TRPItem* item) { items_.Current = item; });
    if (converting_) Convert(st);
  }

  void Convert(TRPLinks& st) {
    TRPLinks& out = *lines_.NewLinks();
    out.Reserve(st.Count());  // every item goes out once at most
    code_ = ConvertStatement<TRPItem>(st, out, ops_, &sentinel_, [this](TRPItem* item) { items_.Current = item; });
    if (code_ != 0) {
      converting_ = false;
      failedAt_ = items_.Current;
    }
  }

  TRPCore& core_;
  TRPItems& items_;
  TRPLines& lines_;
  TStatementSplitter splitter_;
  TRPFunc sentinelFunc_;
  TRPItem sentinel_;
  TRPFunc* compare_ = nullptr;
  TRPLinks ops_;
  int32_t code_ = 0;
  bool converting_ = true;
  bool failed_ = false;          // a statement failed its steps
  TRPItem* failedAt_ = nullptr;  // Current when the conversion failed
};

}  // namespace

void TRPCore::SetUnarySign(TRPItem* item) {
  SetSign(item, [this](std::string_view name) { return Funcs.Find(name); });
}

int32_t TRPCore::Parse(TRPItems& items, TRPLines& lines) {
  items.SetError(0);
  return BuildLines(items, parseWork_, lines);
}

int32_t TRPCore::TokenizeAndParse(const std::vector<std::string_view>& text, TRPItems& items, TRPLines& lines) {
  items.SetError(0);
  // The builder clears the statements; the tokenizer clears the items.
  TStatementBuilder builder(*this, items, parseWork_, lines);
  TokenizeLines(text, items, [&builder](int first) { builder.Feed(first); });
  return builder.Finish();
}

int32_t TRPCore::BuildLines(TRPItems& items, TRPLines& work, TRPLines& lines) {
  TStatementBuilder builder(*this, items, work, lines);
  builder.Feed(0);
  return builder.Finish();
}
