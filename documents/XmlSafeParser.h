#pragma once
// Reads one XML document from an open file for TXMLTag. Nothing outside the
// file is ever read: no network, no external entity and no external DTD
// subset (a document that declares one fails), and libxml2's entity and size
// limits stay in force, save its bound on one text node, which a long note
// passes. The XML text is bounded in bytes (the packed
// container's limit) and the tree in nodes, both checked while parsing, so a
// hostile file is refused before a large tree is built. Every report of the
// XML layer, a warning too, fails the read with EParserException carrying the
// first report's message. Nothing of libxml2's process-wide state is changed
// for longer than one call.
#include <libxml/xmlerror.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

struct _xmlDoc;

// The XML layer's report on a document it cannot read, as DomError words it.
class EParserException : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The most nodes (elements, attributes, namespace declarations, comments,
// processing instructions and CDATA sections) a document may have. A data file
// has about 70 elements and a library file fewer.
constexpr int64_t kXmlMaxNodes = 10000;

// The part of text after its last "/".
std::string LastPathPart(std::string_view text);
// The message for one report of the XML layer.
std::string DomError(const _xmlError& error);

// While it lives, every report libxml2 makes on this thread is collected here
// instead of being printed; the host's handlers come back at its end. The
// first report wins.
class TXmlReports {
 public:
  TXmlReports();
  ~TXmlReports();
  TXmlReports(const TXmlReports&) = delete;
  TXmlReports& operator=(const TXmlReports&) = delete;

  void Fail(std::string message);
  bool Failed() const { return failed_; }
  const std::string& Message() const { return message_; }

 private:
  bool failed_ = false;
  std::string message_;
  xmlStructuredErrorFunc previousStructured_;
  void* previousStructuredContext_;
  xmlGenericErrorFunc previousGeneric_;
  void* previousGenericContext_;
};

// fd is read from its current position and stays open; uri names the file in
// messages. More than the packed container's limit of bytes, or more than
// kXmlMaxNodes nodes, fails the read. The caller owns the returned document.
_xmlDoc* ParseXmlDocument(int fd, const std::string& uri);
