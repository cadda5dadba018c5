#include "LibConv.h"
#include "LibRPCore.h"
#include "LibStr.h"
#include "SysText.h"

namespace {

// Every character that ends a token and forms a token of its own. The set is
// searched character by character, so the trail byte of a two-byte character
// never counts as one of the one-byte delimiters.
const std::string& Delimiters() {
    static const std::string set = JText(
        " \u3000+-*/(){}[]^=,<>"
        "＋－×＊÷／（）｛｝［］＾＝，＜＞"
        "$＄\"“”#＃@＠\t?`&|~\\:;!"
        "？゛＆｜￥：；！");
    return set;
}

const std::string& IdeographicSpace() {
    static const std::string space = JText("\u3000");
    return space;
}

const std::string& BlankChars() {
    static const std::string set = " " + IdeographicSpace();
    return set;
}

const std::string& OpenQuote() {
    static const std::string q = JText("“");
    return q;
}

const std::string& CloseQuote() {
    static const std::string q = JText("”");
    return q;
}

std::string FoldText(std::string_view s) { return MapString(s, LCMAP_HALFWIDTH | LCMAP_LOWERCASE); }

// Moves next's texts onto the end of into's.
void JoinTexts(TRPItem* into, const TRPItem* next) {
    into->Text += next->Text;
    into->OrgText += next->OrgText;
}

bool IsNumberText(std::string_view s) {
    long double v;
    return IsFloatStr(s, v);
}

// Decimals a number shows at 18 significant digits without trailing zeros.
int32_t WrittenDecimals(long double value) {
    std::string text = FloatToText18(value);
    if (text.find('E') != std::string::npos) return 0;
    size_t point = text.find('.');
    return point == std::string::npos ? 0 : static_cast<int32_t>(text.size() - point - 1);
}

// A token that holds something other than blanks and control characters.
bool HasVisibleChar(std::string_view s) {
    for (unsigned char c : s)
        if (c > 0x20) return true;
    return false;
}

// Opens or closes the span kept in span: an item of the span's own kind closes
// it, any item opens one when none is open.
void ToggleSpan(TRPItem*& span, TRPItem* item) {
    if (span) {
        if (span->Kind == item->Kind) span = nullptr;
    } else {
        span = item;
    }
}

}  // namespace

std::string TRPCore::NextToken(std::string_view Text) {
    if (!Text.empty()) {
        FScanText.assign(Text);
        FScanPos = 0;
    }
    std::string_view rest = std::string_view(FScanText).substr(FScanPos < FScanText.size() ? FScanPos : FScanText.size());
    if (rest.empty()) return {};
    int p = SjisPosOfAny(rest, Delimiters());
    size_t bytes;
    if (p == 0)
        bytes = rest.size();
    else if (p > 1)
        bytes = static_cast<size_t>(SjisByteCount(rest, 1, p - 1));
    else
        bytes = static_cast<size_t>(SjisByteCount(rest, 1, 1));
    std::string_view token = rest.substr(0, bytes);
    if (token == " " || token == IdeographicSpace())
        bytes = static_cast<size_t>(SjisByteCount(rest, 1, SjisCountLeading(rest, BlankChars())));
    FScanPos += bytes;
    return std::string(rest.substr(0, bytes));
}

void TRPCore::TokenizeLine(std::string_view Line, TRPItems& Items, int32_t& Col, int32_t LineNo) {
    for (std::string token = NextToken(Line); !token.empty(); token = NextToken({})) {
        TRPItem* item = Items.NewItem();
        item->OrgText = token;
        item->Text = FoldText(token);
        item->Col = Col;
        item->Line = LineNo;
        item->Kind = rkBlank;
        Col += static_cast<int32_t>(token.size());
    }
}

int TRPCore::Tokenize(const std::vector<std::string>& Lines, TRPItems& Items) {
    Items.Clear();
    for (size_t n = 0; n < Lines.size(); ++n) {
        int32_t col = 0;
        if (!Lines[n].empty()) TokenizeLine(Lines[n], Items, col, static_cast<int32_t>(n));
        TRPItem* eol = Items.NewItem();
        eol->Col = col;
        eol->Line = static_cast<int32_t>(n);
        eol->Kind = rkEndOfLine;
    }

    // Joining pass: two-character operators, page breaks such as <P>, and
    // signed exponents, which the delimiters split apart.
    for (int i = 1; i < Items.Count(); ++i) {
        TRPItem* prev = Items.GetItem(i - 1);
        TRPItem* cur = Items.GetItem(i);
        TRPItem* next = i + 1 < Items.Count() ? Items.GetItem(i + 1) : nullptr;
        const std::string& a = prev->Text;
        const std::string& b = cur->Text;
        if ((a == ">" && b == "=") || (a == "<" && b == "=") || (a == "<" && b == ">") || (a == "!" && b == "=")) {
            JoinTexts(prev, cur);
            Items.DeleteItem(i);
        } else if (a == "<" && b.size() == 1) {
            if (next && next->Text == ">") {
                JoinTexts(prev, cur);
                JoinTexts(prev, next);
                Items.DeleteItem(i + 1);
                Items.DeleteItem(i);
                prev->Kind = rkPageBreak;
                prev->Mark = rmNone;
                prev->Func = nullptr;
            }
        } else if ((b == "+" || b == "-") && next && IsNumberText(a) && IsNumberText(next->Text) &&
                   IsNumberText(a + b + next->Text)) {
            JoinTexts(prev, cur);
            JoinTexts(prev, next);
            Items.DeleteItem(i + 1);
            Items.DeleteItem(i);
        }
    }

    // Spans and classification.
    TRPItem* quoteSpan = nullptr;   // printed note or comment
    TRPItem* atSpan = nullptr;      // computed but not printed
    TRPFunc* operand = Funcs.Find("");
    for (int i = 0; i < Items.Count(); ++i) {
        TRPItem* item = Items.GetItem(i);
        const std::string& t = item->Text;
        if (t == "\"" || t == OpenQuote() || t == CloseQuote()) {
            item->Kind = rkNote;
            item->Mark = rmNote;
            ToggleSpan(quoteSpan, item);
        } else if (t == "#") {
            item->Kind = rkComment;
            item->Mark = rmComment;
            ToggleSpan(quoteSpan, item);
        } else if (t == "@") {
            item->Kind = rkAtMark;
            item->Mark = rmHidden;
            ToggleSpan(atSpan, item);
        }
        if (item->Kind == rkEndOfLine) {
            quoteSpan = nullptr;
            atSpan = nullptr;
        } else {
            if (quoteSpan && item->Mark == rmNone) {
                item->Kind = quoteSpan->Kind;
                item->Mark = quoteSpan->Mark;
            }
            if (atSpan && (item->Mark == rmNone || item->Mark == item->Kind)) item->Mark = rmHidden;
        }
        if (t == "$") item->Kind = rkStatement;
        if (item->Kind == rkBlank && HasVisibleChar(t)) {
            if (TRPFunc* func = Funcs.Find(t)) {
                item->Kind = func->Kind;
                item->Func = func;
            } else {
                item->Func = operand;
                long double value;
                if (IsFloatStr(t, value)) {
                    item->Value = value;
                    item->RoundMode = 0;
                    item->RoundDigits = WrittenDecimals(value);
                    item->State = 1;
                    item->Kind = rkNumber;
                } else if (t[0] == '.' || (t[0] >= '0' && t[0] <= '9')) {
                    item->Kind = rkBadNumber;
                } else {
                    item->Kind = rkIdent;
                }
            }
        }
    }
    return Items.Count();
}
