// QString <-> code page 932, the first character it cannot hold, and offsets in code page 932 bytes.
#include "forms/QtCp932.h"

#include "platform/Cp932.h"

namespace forms {
namespace {

// The code page 932 length of one code point (1 or 2), or 0 when it has none.
int CharBytes(char32_t cp) {
  if (cp < 0x80) return 1;
  if (cp >= 0xFF61 && cp <= 0xFF9F) return 1;  // half-width katakana
  QString one = QString::fromUcs4(&cp, 1);
  QByteArray utf8 = one.toUtf8();
  std::string out;
  if (!plat::Utf8ToCp932(std::string_view(utf8.constData(), utf8.size()), out)) return 0;
  return static_cast<int>(out.size());
}

// Length in UTF-16 units of the character at `i`.
qsizetype UnitsAt(const QString& text, qsizetype i) {
  if (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) return 2;
  return 1;
}

char32_t CodePointAt(const QString& text, qsizetype i) {
  if (UnitsAt(text, i) == 2) return QChar::surrogateToUcs4(text.at(i), text.at(i + 1));
  return text.at(i).unicode();
}

}  // namespace

bool ToCp932(const QString& text, std::string& out) {
  QByteArray utf8 = text.toUtf8();
  return plat::Utf8ToCp932(std::string_view(utf8.constData(), utf8.size()), out);
}

QString FromCp932(std::string_view sjis) {
  std::string utf8;
  if (plat::Cp932ToUtf8(sjis, utf8)) return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
  // Convert character by character so that one bad pair spoils only itself.
  QString result;
  size_t i = 0;
  while (i < sjis.size()) {
    size_t len = plat::IsSjisLead(static_cast<unsigned char>(sjis[i])) && i + 1 < sjis.size() ? 2 : 1;
    if (plat::Cp932ToUtf8(sjis.substr(i, len), utf8)) {
      result += QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
    } else {
      result += QChar(0xFFFD);
    }
    i += len;
  }
  return result;
}

qsizetype FirstNonCp932Char(const QString& text) {
  std::string out;
  if (ToCp932(text, out)) return -1;
  for (qsizetype i = 0; i < text.size(); i += UnitsAt(text, i)) {
    if (CharBytes(CodePointAt(text, i)) == 0) return i;
  }
  return -1;
}

namespace {

// One step of the walk over a text: the Qt units of the character at i and
// its bytes in code page 932 (a line break, alone or CR LF, counts 2; a
// character that cannot be converted counts as a double-byte one).
struct TCharStep {
  qsizetype Units;
  int Bytes;
};

TCharStep StepAt(const QString& text, qsizetype i) {
  const QChar c = text.at(i);
  if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n') return {2, 2};
  if (c == u'\r' || c == u'\n') return {1, 2};
  const int len = CharBytes(CodePointAt(text, i));
  return {UnitsAt(text, i), len == 0 ? 2 : len};
}

}  // namespace

int QtPosToCp932Offset(const QString& text, qsizetype pos) {
  int bytes = 0;
  for (qsizetype i = 0; i < text.size();) {
    const TCharStep step = StepAt(text, i);
    if (i + step.Units > pos) return bytes;
    bytes += step.Bytes;
    i += step.Units;
  }
  return bytes;
}

}  // namespace forms
