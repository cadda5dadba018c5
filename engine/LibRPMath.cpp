#include "LibRPMath.h"

#include <algorithm>

namespace {

constexpr int kFracPos = DEC_FRAC_DIGITS;   // byte of the units digit

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool IsZero(const DecDigits& A)
{
    return std::all_of(A.begin(), A.end(), [](uint8_t d) { return d == 0; });
}

// The four operations on magnitudes, written into a fresh buffer and returned
// as output text (without sign).
std::string MagAdd(const DecDigits& A, const DecDigits& B)
{
    DecDigits C;
    DigitsAdd(A, B, C);
    return DigitsToStr(C);
}

std::string MagSub(const DecDigits& A, const DecDigits& B)
{
    DecDigits C;
    DigitsSub(A, B, C);
    return DigitsToStr(C);
}

struct Operands {
    bool aNonNeg, bNonNeg;
    DecDigits a, b;
};

Operands ReadOperands(std::string_view A, std::string_view B)
{
    Operands o;
    o.aNonNeg = IsNotNegativeText(A);
    o.bNonNeg = IsNotNegativeText(B);
    StrToDigits(RemoveMinus(A), o.a);
    StrToDigits(RemoveMinus(B), o.b);
    return o;
}

// |x| - |y| with the sign that the larger magnitude decides; Negate flips it.
std::string SignedDifference(const DecDigits& x, const DecDigits& y, bool Negate)
{
    if (DigitsGreaterEqual(x, y))
        return (Negate ? "-" : "") + MagSub(x, y);
    return (Negate ? "" : "-") + MagSub(y, x);
}

}  // namespace

void StrToDigits(std::string_view Text, DecDigits& Digits)
{
    Digits.fill(0);
    size_t i = 0;
    for (; i < Text.size() && IsDigit(Text[i]); ++i) {
        // Each integer digit pushes the integer part up; the top digit falls out.
        for (int k = DEC_DIGITS - 1; k > kFracPos; --k)
            Digits[k] = Digits[k - 1];
        Digits[kFracPos] = static_cast<uint8_t>(Text[i] - '0');
    }
    if (i < Text.size() && Text[i] == '.') {
        int k = kFracPos - 1;
        for (++i; i < Text.size() && IsDigit(Text[i]); ++i) {
            if (k >= 0)
                Digits[k--] = static_cast<uint8_t>(Text[i] - '0');
        }
    }
}

std::string DigitsToStr(const DecDigits& Digits)
{
    int top = DEC_DIGITS - 1;
    while (top > kFracPos && Digits[top] == 0)
        --top;
    std::string s;
    s.reserve(top + 2);
    for (int k = top; k >= kFracPos; --k)
        s += static_cast<char>('0' + Digits[k]);
    s += '.';
    for (int k = kFracPos - 1; k >= 0; --k)
        s += static_cast<char>('0' + Digits[k]);
    return s;
}

bool DigitsGreaterEqual(const DecDigits& A, const DecDigits& B)
{
    for (int k = DEC_DIGITS - 1; k >= 0; --k)
        if (A[k] != B[k])
            return A[k] > B[k];
    return true;
}

void DigitsAdd(const DecDigits& A, const DecDigits& B, DecDigits& C)
{
    DecDigits r;
    int carry = 0;
    for (int k = 0; k < DEC_DIGITS; ++k) {
        int s = A[k] + B[k] + carry;
        r[k] = static_cast<uint8_t>(s % 10);
        carry = s / 10;
    }
    C = r;
}

void DigitsSub(const DecDigits& A, const DecDigits& B, DecDigits& C)
{
    DecDigits r;
    int borrow = 0;
    for (int k = 0; k < DEC_DIGITS; ++k) {
        int s = A[k] - borrow - B[k];
        borrow = s < 0;
        r[k] = static_cast<uint8_t>(s + 10 * borrow);
    }
    C = r;
}

void DigitsMul(const DecDigits& A, const DecDigits& B, DecDigits& C)
{
    // W byte k has weight 10^(k-40); A byte i times B byte j lands in W byte i+j.
    constexpr int kWork = 2 * DEC_DIGITS - 41;   // 81
    std::array<uint8_t, kWork> w{};
    for (int i = 0; i < DEC_DIGITS; ++i) {
        if (A[i] == 0)
            continue;
        int carry = 0;
        int pos = i;
        for (int j = 0; j < DEC_DIGITS && pos < kWork; ++j, ++pos) {
            int s = A[i] * B[j] + w[pos] + carry;
            w[pos] = static_cast<uint8_t>(s % 10);
            carry = s / 10;
        }
        for (; carry != 0 && pos < kWork; ++pos) {
            int s = w[pos] + carry;
            w[pos] = static_cast<uint8_t>(s % 10);
            carry = s / 10;
        }
    }
    std::copy(w.begin() + kFracPos, w.end(), C.begin());
}

void DigitsDiv(const DecDigits& N, const DecDigits& D, DecDigits& Q)
{
    // A zero divisor would never end the digit loop below: refuse it.
    if (IsZero(D))
        throw EDecZeroDivide();

    // Long division of N * 10^20 by D, both read as whole numbers of 10^-20
    // units; each quotient digit is one more unit of the output buffer. The
    // remainder stays below D * 10 and so needs one digit more than a buffer,
    // which keeps the division exact for every dividend of the format.
    constexpr int kRem = DEC_DIGITS + 1;
    std::array<uint8_t, kRem> r{};
    std::array<uint8_t, kRem> d{};
    std::copy(D.begin(), D.end(), d.begin());

    auto remGreaterEqual = [&] {
        for (int k = kRem - 1; k >= 0; --k)
            if (r[k] != d[k])
                return r[k] > d[k];
        return true;
    };

    DecDigits q{};
    constexpr int kSteps = DEC_DIGITS + DEC_FRAC_DIGITS;   // dividend digits and 20 appended zeros
    for (int step = kSteps - 1; step >= 0; --step) {
        std::copy_backward(r.begin(), r.end() - 1, r.end());
        r[0] = step >= DEC_FRAC_DIGITS ? N[step - DEC_FRAC_DIGITS] : 0;
        uint8_t count = 0;
        while (remGreaterEqual()) {
            int borrow = 0;
            for (int k = 0; k < kRem; ++k) {
                int s = r[k] - borrow - d[k];
                borrow = s < 0;
                r[k] = static_cast<uint8_t>(s + 10 * borrow);
            }
            ++count;
        }
        // Quotient digits above 10^40 fall out, as in the other operations.
        if (step < DEC_DIGITS)
            q[step] = count;
    }
    Q = q;
}

void ShiftDigits(const DecDigits& Src, int Places, DecDigits& Dst)
{
    DecDigits r{};
    Places = std::max(Places, 0);
    for (int m = DEC_DIGITS - 1; m >= Places; --m)
        r[m] = Src[m - Places];
    Dst = r;
}

bool IsNotNegativeText(std::string_view Text)
{
    return Text.empty() || Text.front() != '-';
}

std::string RemoveMinus(std::string_view Text)
{
    std::string s;
    s.reserve(Text.size());
    for (char c : Text)
        if (c != '-')
            s += c;
    return s;
}

std::string DecAdd(std::string_view A, std::string_view B)
{
    Operands o = ReadOperands(A, B);
    if (o.aNonNeg && o.bNonNeg)
        return MagAdd(o.a, o.b);
    if (o.aNonNeg)
        return SignedDifference(o.a, o.b, false);   // A - |B|
    if (o.bNonNeg)
        return SignedDifference(o.b, o.a, false);   // B - |A|
    return "-" + MagAdd(o.a, o.b);
}

std::string DecSub(std::string_view A, std::string_view B)
{
    Operands o = ReadOperands(A, B);
    if (o.aNonNeg && o.bNonNeg)
        return SignedDifference(o.a, o.b, false);
    if (o.aNonNeg)
        return MagAdd(o.a, o.b);
    if (o.bNonNeg)
        return "-" + MagAdd(o.a, o.b);
    return SignedDifference(o.a, o.b, true);
}

std::string DecMul(std::string_view A, std::string_view B)
{
    Operands o = ReadOperands(A, B);
    DecDigits c;
    DigitsMul(o.a, o.b, c);
    return (o.aNonNeg == o.bNonNeg ? "" : "-") + DigitsToStr(c);
}

std::string DecDiv(std::string_view A, std::string_view B)
{
    Operands o = ReadOperands(A, B);
    DecDigits q;
    DigitsDiv(o.a, o.b, q);
    return (o.aNonNeg == o.bNonNeg ? "" : "-") + DigitsToStr(q);
}
