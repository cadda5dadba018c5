#pragma once
// One XML document for the data-file and formula-library readers and writers:
// finds, creates and fills elements by name, reads element texts, and loads and
// saves the document as a file. Files are saved packed (see PackedContainer.h)
// and loaded packed or plain. Names and texts cross this interface as code page
// 932 texts; inside, the document holds UTF-8.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "documents/ByteStream.h"
#include "documents/PackedContainer.h"
#include "documents/XmlSafeParser.h"

struct _xmlDoc;
struct _xmlNode;

using TDomNode = _xmlNode*;

// A text or a name that an XML file cannot carry: a control character other
// than TAB, CR and LF, bytes that are not code page 932, or a text longer than
// a whole packed file.
class EXMLTextError : public EStreamError {
 public:
  using EStreamError::EStreamError;
};

class TXMLTag {
 public:
  TXMLTag();
  ~TXMLTag();
  TXMLTag(const TXMLTag&) = delete;
  TXMLTag& operator=(const TXMLTag&) = delete;

  // The document node, parent of the root element.
  TDomNode Document() const;

  // Drops the document and starts an empty one without a root element.
  void ClearDocument();
  // An empty document with its root element; returns the root.
  TDomNode NewDocument();
  // Replaces the document by the one read from the file (packed or plain).
  // Raises EFOpenError, EFCreateError, EReadError, EXMLEncryptionFormatError
  // or EParserException; the work file is gone on every path.
  TDomNode LoadFromFile(const std::string& fileName);
  // Writes the document packed. The file is replaced only once the whole new
  // file is on the disk; a failure raises and leaves the old file as it was.
  void SaveToFile(const std::string& fileName);

  void SetEncoding(std::string_view name) { encoding_ = name; }
  void SetRootName(std::string_view name) { rootName_ = name.empty() ? "ROOT" : std::string(name); }
  const std::string& Encoding() const { return encoding_; }
  const std::string& RootName() const { return rootName_; }

  TDomNode FindRoot();
  TDomNode GetRoot();
  // Each level is the first child element of the name; none when one is missing.
  TDomNode FindPath(TDomNode node, const std::vector<std::string_view>& names);
  // As FindPath, creating the missing levels.
  TDomNode ForcePath(TDomNode node, const std::vector<std::string_view>& names);
  // As ForcePath, but the last level is always a new element.
  TDomNode AddPath(TDomNode node, const std::vector<std::string_view>& names);

  // The first child element of each name under node, found in one walk over
  // its children; the names are code page 932 texts.
  std::map<std::string, TDomNode, std::less<>> ChildElements(TDomNode node) const;

  // The text of the element's first text child (the empty name reads node
  // itself); nullptr when there is none. Valid until the next GetText.
  const char* GetText(TDomNode node, std::string_view name);
  std::string ReadString(TDomNode node, std::string_view name, std::string_view defaultText);
  // Finds or creates the element and sets the value of its first text child
  // (std::nullopt: no text is set). Returns the element.
  TDomNode WriteText(TDomNode node, std::optional<std::string_view> text, std::string_view name);
  // Appends a new element (the empty name: node itself) and a new text node.
  TDomNode AddChild(TDomNode node, std::optional<std::string_view> text, std::string_view name);

  // The part of text after its last "/".
  static std::string LastPathPart(std::string_view text) { return ::LastPathPart(text); }

 private:
  TDomNode FirstChildElement(TDomNode node, std::string_view name) const;
  TDomNode NewElement(std::string_view name);
  TDomNode NewText(std::string_view text);
  void Append(TDomNode parent, TDomNode child);
  void SetDocument(_xmlDoc* doc);

  _xmlDoc* document_ = nullptr;
  std::string encoding_ = "Shift_JIS";
  std::string rootName_ = "ROOT";
  std::string textBuf_;
};
