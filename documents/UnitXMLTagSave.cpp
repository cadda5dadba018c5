// Saving of TXMLTag, apart from the rest so that a reading-only program does
// not link the writing side.
#include <libxml/encoding.h>
#include <libxml/tree.h>
#include <libxml/xmlIO.h>
#include <libxml/xmlsave.h>

#include "documents/ReplaceFile.h"
#include "documents/UnitXMLTag.h"
#include "documents/WorkFile.h"
#include "documents/XmlSafeParser.h"
#include "documents/XmlSjisEncoding.h"
#include "platform/ErrorReason.h"
#include "platform/NativePath.h"

namespace {

// Where libxml2's output goes, and whether a write there failed.
struct TXmlOutput {
  TStream* stream;
  bool failed = false;
  std::string reason;  // of the failed write
};

int WriteCallback(void* context, const char* buffer, int len) {
  auto* target = static_cast<TXmlOutput*>(context);
  try {
    target->stream->Write(buffer, static_cast<size_t>(len));
    return len;
  } catch (...) {
    target->failed = true;
    target->reason = CurrentFailureReason();
    return -1;
  }
}

int CloseCallback(void*) { return 0; }

// The XML text of the document in the named encoding, declaration included.
// Every report of libxml2 on the way ends up in the exception, none on the
// standard error.
void WriteXmlText(xmlDocPtr doc, const std::string& encoding, TStream& dest) {
  TXmlReports reports;
  TSjisEncoding sjis;
  xmlCharEncodingHandlerPtr handler =
      IsSjisEncodingName(encoding) ? sjis.Handler() : xmlFindCharEncodingHandler(encoding.c_str());
  if (handler == nullptr) throw EWriteError("Cannot write XML in encoding " + encoding);
  TXmlOutput target{&dest, false, {}};
  xmlOutputBufferPtr out = xmlOutputBufferCreateIO(WriteCallback, CloseCallback, &target, handler);
  if (out == nullptr) throw EWriteError("Cannot write XML in encoding " + encoding);
  // Writes the document and closes the buffer; negative on failure.
  const int written = xmlSaveFileTo(out, doc, encoding.c_str());
  if (reports.Failed()) throw EWriteError(reports.Message(), target.reason);
  if (written < 0 || target.failed) throw EWriteError("Stream write error", target.reason);
}

}  // namespace

void TXMLTag::SaveToFile(const std::string& fileName) {
  std::string native;
  if (!plat::NativePath(fileName, native))
    throw EFCreateError("Cannot create file", plat::UnrepresentableNameReason(fileName));
  TWorkFile work;
  work.Fill([&](TStream& dest) { WriteXmlText(document_, encoding_, dest); });
  int64_t length = work.Stream().Size();
  // A file that could not be read back is not written at all.
  if (length > kPackedMaxLength)
    throw EWriteError("XML text too large for a packed file",
                      plat::TooLargeReason(static_cast<uint64_t>(length), kPackedMaxLength));
  if (length <= 0) throw EWriteError("No XML text");
  TReplacingFile out(native);
  try {
    PackStream(work.Stream(), length, out.Stream());
    out.Commit();
  } catch (const std::exception& e) {
    const std::string copy = out.Abandon();
    if (!copy.empty()) throw EOldContentKept(e.what(), CurrentFailureReason(), copy);
    throw;
  }
}
