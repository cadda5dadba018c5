// The value texts of the note's engine object: the number layer's text in the
// form the note's display settings give, kept per value.
#include <algorithm>
#include <cassert>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/LibRPSF.h"
#include "engine/RPValueMemo.h"
#include "engine/number/RPSFFormat.h"

namespace {

TRPTextForm RPTextForm(const TINIDoc& doc) {
  TRPTextForm form;
  form.Exponent = doc.SisuFlg;
  form.ZeroFill = doc.UmeZeroFlg;
  form.MinDecimals = doc.UmeZeroClm;
  form.Grouping = doc.KanmaFlg;
  form.Fixed = doc.StrFixedFlg;
  form.FixedWidth = doc.StrFixedCnt;
  form.Right = doc.StrRightFlg;
  return form;
}

// The value's text made afresh, which a kept text must equal.
[[maybe_unused]] std::string FreshValueText(const TINIDoc& doc, long double value) {
  char buf[RP_VALUE_TEXT_SIZE];
  return std::string(buf, RPFormatValueText(RPTextForm(doc), value, buf));
}

}  // namespace

size_t RPFormatValueText(const TINIDoc& doc, long double value, char* out) {
  return RPFormatValueText(RPTextForm(doc), value, out);
}

std::string TRPSF::FormatValue(long double value) { return std::string(KeptValueText(value)); }

std::string_view TRPSF::KeptValueText(long double value) {
  const TINIDoc& doc = *Doc;
  // A value is shown wherever its variable is used: the texts are kept per
  // value and per display setting that shapes them. The key holds every
  // setting RPFormatValueText reads, as it takes effect there (the zero fill as
  // clamped, the padding width as clamped), so a change of the settings
  // between two calculations never finds another setting's text.
  const int32_t zeros = doc.UmeZeroFlg ? RPClampDecimals(doc.UmeZeroClm) : 0;
  const int32_t pad = doc.StrFixedFlg ? std::clamp<int32_t>(doc.StrFixedCnt, 0, RP_MAX_FIXED_WIDTH) : 0;
  static_assert(RP_MAX_DECIMALS < (1 << 5) && RP_MAX_FIXED_WIDTH < (1 << 7), "the key's fields overlap");
  const uint32_t shape = static_cast<uint32_t>(doc.SisuFlg) | static_cast<uint32_t>(doc.UmeZeroFlg) << 1 |
                         static_cast<uint32_t>(doc.KanmaFlg) << 2 | static_cast<uint32_t>(doc.StrRightFlg) << 3 |
                         static_cast<uint32_t>(zeros) << 4 | static_cast<uint32_t>(pad) << 9;
  const TRPValueKey key = RPValueKey(value, shape);
  if (const std::string* known = sfMemos_->Texts.Find(key)) {
    assert(*known == FreshValueText(doc, value));
    return *known;
  }
  // Making a text is kept out of the way of finding one.
  const auto make = [ this, &doc, &key, value ]() __attribute__((noinline))->std::string_view {
    char buf[RP_VALUE_TEXT_SIZE];
    if (!doc.SisuFlg) {
      // A value shown is mostly an operand of the lines after it, and one
      // used as an operand is shown: both take the same pattern digits.
      TRPPatternDigits digits;
      if (PatternDigitsCached(value, digits))
        return sfMemos_->Texts.Put(key, std::string_view(buf, RPFormatPatternDigits(RPTextForm(doc), digits, buf)));
    }
    return sfMemos_->Texts.Put(key, std::string_view(buf, RPFormatValueText(doc, value, buf)));
  };
  const std::string_view made = make();
  assert(made == FreshValueText(doc, value));
  return made;
}
