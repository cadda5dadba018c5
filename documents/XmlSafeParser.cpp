// The guarded XML read: SAX handlers that refuse external content and count nodes, reports collected.
#include "documents/XmlSafeParser.h"

#include <libxml/SAX2.h>
#include <libxml/parser.h>
#include <libxml/parserInternals.h>

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <memory>
#include <unistd.h>

#include "documents/PackedContainer.h"
#include "documents/XmlSjisEncoding.h"
#include "platform/Cp932.h"

namespace {

// Reports raised outside a parser context (input, encoding) come with the
// context given to xmlSetStructuredErrorFunc: the collector itself.
void GlobalReport(void* context, xmlErrorPtr error) {
  if (error != nullptr) static_cast<TXmlReports*>(context)->Fail(DomError(*error));
}

void GenericReport(void* context, const char* format, ...) {
  char text[256];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  std::string message = std::string("[Error] ") + text;
  while (!message.empty() && (message.back() == '\n' || message.back() == '\r')) message.pop_back();
  static_cast<TXmlReports*>(context)->Fail(std::move(message));
}

// The state of one parse, reached from the parser context.
struct TParseState {
  TXmlReports* reports;
  std::string file;
  int64_t nodes = 0;
};

TParseState& StateOf(void* ctx) { return *static_cast<TParseState*>(static_cast<xmlParserCtxtPtr>(ctx)->_private); }

// Reports of the parser come with its user data, which is the parser context.
void ParserReport(void* ctx, xmlErrorPtr error) {
  if (error != nullptr && ctx != nullptr) StateOf(ctx).reports->Fail(DomError(*error));
}

void Refuse(void* ctx, const std::string& what) {
  TParseState& state = StateOf(ctx);
  state.reports->Fail("[Fatal Error] " + state.file + ": " + what + " refused");
  xmlStopParser(static_cast<xmlParserCtxtPtr>(ctx));
}

// Counts n more nodes; past the limit the parse stops before the tree grows.
bool Count(void* ctx, int64_t n) {
  TParseState& state = StateOf(ctx);
  state.nodes += n;
  if (state.nodes <= kXmlMaxNodes) return true;
  Refuse(ctx, "document with more than " + std::to_string(kXmlMaxNodes) + " nodes");
  return false;
}

void StartElementNs(void* ctx, const xmlChar* localname, const xmlChar* prefix, const xmlChar* uri, int nbNamespaces,
                    const xmlChar** namespaces, int nbAttributes, int nbDefaulted, const xmlChar** attributes) {
  if (!Count(ctx, 1 + static_cast<int64_t>(nbNamespaces) + nbAttributes)) return;
  xmlSAX2StartElementNs(ctx, localname, prefix, uri, nbNamespaces, namespaces, nbAttributes, nbDefaulted, attributes);
}

// libxml2 stops one text node at ten million bytes unless the huge option is
// set, and a long note passes that. The option is set only while character
// data is added to the tree: set for the whole parse it would also switch off
// libxml2's entity amplification limits. The XML text stays bounded in bytes.
void Characters(void* ctx, const xmlChar* ch, int len) {
  auto* ctxt = static_cast<xmlParserCtxtPtr>(ctx);
  const int options = ctxt->options;
  ctxt->options |= XML_PARSE_HUGE;
  xmlSAX2Characters(ctx, ch, len);
  ctxt->options = options;
}

void Comment(void* ctx, const xmlChar* value) {
  if (Count(ctx, 1)) xmlSAX2Comment(ctx, value);
}

void ProcessingInstruction(void* ctx, const xmlChar* target, const xmlChar* data) {
  if (Count(ctx, 1)) xmlSAX2ProcessingInstruction(ctx, target, data);
}

void CDataBlock(void* ctx, const xmlChar* value, int len) {
  if (Count(ctx, 1)) xmlSAX2CDataBlock(ctx, value, len);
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

// The XML text from the file: first the bytes read ahead to find the declared
// encoding, then the rest; more than the limit fails the read. The rest is
// read from the file in large blocks but handed to the parser in the slices
// it asks for, as a direct read of a regular file would give them.
struct TSource {
  int fd = -1;
  std::string head;
  size_t headPos = 0;
  std::string block;
  size_t blockPos = 0;
  int64_t total = 0;
  bool tooLarge = false;
};

constexpr size_t kReadBlock = 65536;

ssize_t ReadRaw(TSource& source, char* buffer, size_t len) {
  ssize_t n;
  do n = ::read(source.fd, buffer, len);
  while (n < 0 && errno == EINTR);
  if (n > 0) {
    source.total += n;
    if (source.total > kPackedMaxLength) {
      source.tooLarge = true;
      return -1;
    }
  }
  return n;
}

int ReadSource(void* context, char* buffer, int len) {
  auto& source = *static_cast<TSource*>(context);
  if (len <= 0) return 0;
  if (source.headPos < source.head.size()) {
    const size_t n = std::min(static_cast<size_t>(len), source.head.size() - source.headPos);
    std::memcpy(buffer, source.head.data() + source.headPos, n);
    source.headPos += n;
    return static_cast<int>(n);
  }
  size_t given = 0;
  while (given < static_cast<size_t>(len)) {
    if (source.blockPos == source.block.size()) {
      source.block.resize(kReadBlock);
      source.blockPos = 0;
      const ssize_t n = ReadRaw(source, source.block.data(), source.block.size());
      source.block.resize(n > 0 ? static_cast<size_t>(n) : 0);
      if (n < 0) return -1;
      if (n == 0) break;
    }
    const size_t n = std::min(static_cast<size_t>(len) - given, source.block.size() - source.blockPos);
    std::memcpy(buffer + given, source.block.data() + source.blockPos, n);
    source.blockPos += n;
    given += n;
  }
  return static_cast<int>(given);
}

// The encoding named in the XML declaration at the start of head; empty when
// there is none.
std::string DeclaredEncoding(std::string_view head) {
  if (head.substr(0, 5) != "<?xml") return "";
  const size_t end = head.find("?>");
  const std::string_view decl = head.substr(0, end);
  size_t pos = decl.find("encoding");
  if (pos == std::string_view::npos) return "";
  pos += 8;
  auto skipBlanks = [&] {
    while (pos < decl.size() && (decl[pos] == ' ' || decl[pos] == '\t' || decl[pos] == '\r' || decl[pos] == '\n'))
      ++pos;
  };
  skipBlanks();
  if (pos >= decl.size() || decl[pos] != '=') return "";
  ++pos;
  skipBlanks();
  if (pos >= decl.size() || (decl[pos] != '"' && decl[pos] != '\'')) return "";
  const char quote = decl[pos++];
  const size_t close = decl.find(quote, pos);
  if (close == std::string_view::npos) return "";
  return std::string(decl.substr(pos, close - pos));
}

struct TCtxtFree {
  void operator()(xmlParserCtxtPtr ctxt) const { xmlFreeParserCtxt(ctxt); }
};

struct TDocFree {
  void operator()(xmlDocPtr doc) const { xmlFreeDoc(doc); }
};

}  // namespace

std::string LastPathPart(std::string_view text) {
  size_t slash = text.rfind('/');
  return std::string(slash == std::string_view::npos ? text : text.substr(slash + 1));
}

std::string DomError(const _xmlError& error) {
  const char* severity = "";
  switch (error.level) {
    case XML_ERR_WARNING:
      severity = "Warning";
      break;
    case XML_ERR_ERROR:
      severity = "Error";
      break;
    case XML_ERR_FATAL:
      severity = "Fatal Error";
      break;
    default:
      break;
  }
  std::string file;
  if (error.file != nullptr) {
    std::string part = LastPathPart(error.file);
    if (!plat::Utf8ToCp932(part, file)) file = part;
  }
  // libxml2 reports one position: line and column, the line 0 when it has none.
  std::string position;
  if (error.line > 0) position = std::to_string(error.line) + ":" + std::to_string(error.int2);
  std::string nodeText;
  if (error.node != nullptr) {
    const xmlNode* node = static_cast<const xmlNode*>(error.node);
    if (node->name != nullptr) nodeText = std::string(" -- NodeName: ") + reinterpret_cast<const char*>(node->name);
  }
  std::string code = "Error #" + std::to_string(error.code);
  std::string message = std::string("[") + severity + "] " + file;
  if (!position.empty()) message += "(" + position + ")";
  return message + ": " + code + nodeText;
}

TXmlReports::TXmlReports()
    : previousStructured_(xmlStructuredError),
      previousStructuredContext_(xmlStructuredErrorContext),
      previousGeneric_(xmlGenericError),
      previousGenericContext_(xmlGenericErrorContext) {
  xmlSetStructuredErrorFunc(this, GlobalReport);
  xmlSetGenericErrorFunc(this, GenericReport);
}

TXmlReports::~TXmlReports() {
  xmlSetGenericErrorFunc(previousGenericContext_, previousGeneric_);
  xmlSetStructuredErrorFunc(previousStructuredContext_, previousStructured_);
}

void TXmlReports::Fail(std::string message) {
  if (failed_) return;
  failed_ = true;
  message_ = std::move(message);
}

_xmlDoc* ParseXmlDocument(int fd, const std::string& uri) {
  // Idempotent; the host may have done it already.
  static const bool initialised = (xmlInitParser(), true);
  (void)initialised;

  TSource source;
  source.fd = fd;
  // The declaration sits at the very start; 1 KiB holds any sensible one.
  source.head.resize(1024);
  size_t got = 0;
  while (got < source.head.size()) {
    const ssize_t n = ReadRaw(source, source.head.data() + got, source.head.size() - got);
    if (n < 0) throw EParserException("[Fatal Error] " + LastPathPart(uri) + ": read error");
    if (n == 0) break;
    got += static_cast<size_t>(n);
  }
  source.head.resize(got);

  TXmlReports reports;
  TParseState state{&reports, LastPathPart(uri)};
  // Shift_JIS goes through our own converter, given to this parse only.
  TSjisEncoding sjis;
  const bool ownEncoding = IsSjisEncodingName(DeclaredEncoding(source.head));
  std::unique_ptr<xmlParserCtxt, TCtxtFree> ctxt(
      xmlCreateIOParserCtxt(nullptr, nullptr, ReadSource, nullptr, &source, XML_CHAR_ENCODING_NONE));
  if (!ctxt) throw EParserException("[Fatal Error] out of memory");
  // NOENT resolves the references to internal entities into the text, so an
  // element's character data arrives as one text node.
  int options = XML_PARSE_NONET | XML_PARSE_NOENT;
  if (ownEncoding) options |= XML_PARSE_IGNORE_ENC;
  xmlCtxtUseOptions(ctxt.get(), options);
  if (ownEncoding) xmlSwitchToEncoding(ctxt.get(), sjis.Handler());
  ctxt->_private = &state;
  if (ctxt->input != nullptr && ctxt->input->filename == nullptr)
    ctxt->input->filename = reinterpret_cast<char*>(xmlStrdup(reinterpret_cast<const xmlChar*>(uri.c_str())));
  xmlSAXHandlerPtr sax = ctxt->sax;
  sax->serror = ParserReport;
  sax->startElementNs = StartElementNs;
  sax->characters = Characters;
  sax->ignorableWhitespace = Characters;
  sax->comment = Comment;
  sax->processingInstruction = ProcessingInstruction;
  sax->cdataBlock = CDataBlock;
  sax->internalSubset = InternalSubset;
  sax->externalSubset = ExternalSubset;
  sax->entityDecl = EntityDecl;
  sax->unparsedEntityDecl = UnparsedEntityDecl;
  sax->resolveEntity = ResolveEntity;

  xmlParseDocument(ctxt.get());
  std::unique_ptr<xmlDoc, TDocFree> doc(ctxt->myDoc);
  ctxt->myDoc = nullptr;
  if (source.tooLarge) throw EXMLEncryptionFormatError();
  if (reports.Failed() || !doc || !ctxt->wellFormed)
    throw EParserException(reports.Failed() ? reports.Message() : "[Fatal Error] " + state.file);
  return doc.release();
}
