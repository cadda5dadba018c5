// Writing of data files, always in the newest version.
#include "documents/DataFileFormat.h"
#include "foundation/DefConst.h"
#include "foundation/LibConv.h"
#include "documents/LibTabulo.h"
#include "documents/TabuloFileWrite.h"

namespace {

// Reads the note's field through the member pointer that belongs to the element's kind. Flags
// become "1" or "0", the permission kind reads its short field, and every other kind falls to the
// integer field.
std::string ElementText(const TDocElement& e, const TINIDoc& doc) {
  switch (e.Kind) {
    case TDocValueKind::Text:
      return doc.*e.TextField;
    case TDocValueKind::Flag:
      return BoolToFlag(doc.*e.FlagField);
    case TDocValueKind::Permission:
      return IntToText(doc.*e.ShortField);
    default:
      return IntToText(doc.*e.IntField);
  }
}

}  // namespace

std::string BoolToFlag(bool flag) { return flag ? "1" : "0"; }

// Writes "Version" first, then the note text as "Sansiki", then each element in DocElements order.
// The version text is always the first row of PGVerItems.
bool WriteDataFile(const std::string& fileName, const TINIDoc& doc, const std::string& text, std::string& errorText) {
  return WriteTabuloFile(
      fileName, "Data",
      [&](const TPutElement& put) {
        put(PGVerItems()[0].Text, "Version");
        put(text, "Sansiki");
        for (const TDocElement& e : DocElements) put(ElementText(e, doc), e.Name);
      },
      errorText);
}
