#include "documents/XmlSafeParser.h"

#include <libxml/SAX2.h>
#include <libxml/parser.h>
#include <libxml/xmlerror.h>

#include <memory>

#include "documents/UnitXMLTag.h"
#include "documents/XmlSjisEncoding.h"

namespace {

struct TParseState {
  bool failed = false;
  std::string message;
};

// The state of the parse running on this thread. libxml2 hands its error
// callbacks an unreliable context pointer, so the callbacks look here instead.
thread_local TParseState* tl_state = nullptr;

void Fail(std::string message) {
  if (tl_state == nullptr || tl_state->failed) return;
  tl_state->failed = true;
  tl_state->message = std::move(message);
}

void CollectReport(void*, xmlErrorPtr error) {
  if (error != nullptr) Fail(TXMLTag::DomError(*error));
}

void Refuse(void* ctx, const char* what) {
  Fail(std::string("[Fatal Error] ") + what + " refused");
  xmlStopParser(static_cast<xmlParserCtxtPtr>(ctx));
}

void InternalSubset(void* ctx, const xmlChar* name, const xmlChar* externalId, const xmlChar* systemId) {
  xmlSAX2InternalSubset(ctx, name, externalId, systemId);
  if (externalId != nullptr || systemId != nullptr) Refuse(ctx, "external DTD subset");
}

void ExternalSubset(void* ctx, const xmlChar*, const xmlChar* externalId, const xmlChar* systemId) {
  if (externalId != nullptr || systemId != nullptr) Refuse(ctx, "external DTD subset");
}

void EntityDecl(void* ctx, const xmlChar* name, int type, const xmlChar* publicId, const xmlChar* systemId,
                xmlChar* content) {
  if (type == XML_EXTERNAL_GENERAL_PARSED_ENTITY || type == XML_EXTERNAL_GENERAL_UNPARSED_ENTITY ||
      type == XML_EXTERNAL_PARAMETER_ENTITY || systemId != nullptr || publicId != nullptr) {
    Refuse(ctx, "external entity");
    return;
  }
  xmlSAX2EntityDecl(ctx, name, type, publicId, systemId, content);
}

void UnparsedEntityDecl(void* ctx, const xmlChar*, const xmlChar*, const xmlChar*, const xmlChar*) {
  Refuse(ctx, "external entity");
}

xmlParserInputPtr ResolveEntity(void* ctx, const xmlChar*, const xmlChar*) {
  Refuse(ctx, "external entity");
  return nullptr;
}

// Routes this thread's reports to CollectReport while a parse runs.
class TReportScope {
 public:
  explicit TReportScope(TParseState& state)
      : previousState_(tl_state), previousFunc_(xmlStructuredError), previousContext_(xmlStructuredErrorContext) {
    tl_state = &state;
    xmlSetStructuredErrorFunc(nullptr, CollectReport);
  }
  ~TReportScope() {
    xmlSetStructuredErrorFunc(previousContext_, previousFunc_);
    tl_state = previousState_;
  }
  TReportScope(const TReportScope&) = delete;
  TReportScope& operator=(const TReportScope&) = delete;

 private:
  TParseState* previousState_;
  xmlStructuredErrorFunc previousFunc_;
  void* previousContext_;
};

struct TCtxtFree {
  void operator()(xmlParserCtxtPtr ctxt) const { xmlFreeParserCtxt(ctxt); }
};

}  // namespace

_xmlDoc* ParseXmlDocument(int fd, const std::string& uri) {
  RegisterSjisEncoding();
  TParseState state;
  TReportScope scope(state);
  std::unique_ptr<xmlParserCtxt, TCtxtFree> ctxt(xmlNewParserCtxt());
  if (!ctxt) throw EParserException("[Fatal Error] out of memory");
  xmlSAXHandlerPtr sax = ctxt->sax;
  sax->serror = CollectReport;
  sax->internalSubset = InternalSubset;
  sax->externalSubset = ExternalSubset;
  sax->entityDecl = EntityDecl;
  sax->unparsedEntityDecl = UnparsedEntityDecl;
  sax->resolveEntity = ResolveEntity;
  // NOENT resolves the references to internal entities into the text, so an
  // element's character data arrives as one text node.
  xmlDocPtr doc = xmlCtxtReadFd(ctxt.get(), fd, uri.c_str(), nullptr, XML_PARSE_NONET | XML_PARSE_NOENT);
  if (state.failed || doc == nullptr || !ctxt->wellFormed) {
    if (doc != nullptr) xmlFreeDoc(doc);
    throw EParserException(state.message.empty() ? "[Fatal Error] " + TXMLTag::LastPathPart(uri) : state.message);
  }
  return doc;
}
