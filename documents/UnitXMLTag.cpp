// TXMLTag on libxml2: a file loaded packed or plain, elements found and made by path, element texts read and written.
#include "documents/UnitXMLTag.h"

#include <libxml/parser.h>
#include <libxml/parserInternals.h>
#include <libxml/tree.h>
#include <libxml/uri.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "platform/Cp932.h"
#include "platform/ErrorReason.h"
#include "foundation/LibStr.h"
#include "platform/NativePath.h"
#include "documents/WorkFile.h"
#include "documents/XmlSafeParser.h"

namespace {

const xmlChar* X(const std::string& s) { return reinterpret_cast<const xmlChar*>(s.c_str()); }

// The UTF-8 form of a name, "%" removed; nullopt for a name that is not code page 932.
std::optional<std::string> DomName(std::string_view name) {
  std::string utf8;
  if (!plat::Cp932ToUtf8(SjisRemoveChars(name, "%"), utf8)) return std::nullopt;
  return utf8;
}

bool IsEmptyName(std::string_view name) { return SjisRemoveChars(name, "%").empty(); }

// The file URI of a native path, as the parser's system identifier.
std::string FileUri(const std::string& nativePath) {
  std::error_code ec;
  std::string absolute = std::filesystem::absolute(nativePath, ec).string();
  if (ec) absolute = nativePath;
  xmlChar* escaped = xmlURIEscapeStr(X(absolute), reinterpret_cast<const xmlChar*>("/"));
  std::string uri = "file://";
  if (escaped != nullptr) {
    uri += reinterpret_cast<const char*>(escaped);
    xmlFree(escaped);
  }
  return uri;
}

}  // namespace

TXMLTag::TXMLTag() { ClearDocument(); }

TXMLTag::~TXMLTag() {
  if (document_ != nullptr) xmlFreeDoc(document_);
}

TDomNode TXMLTag::Document() const { return reinterpret_cast<TDomNode>(document_); }

void TXMLTag::SetDocument(_xmlDoc* doc) {
  if (document_ != nullptr) xmlFreeDoc(document_);
  document_ = doc;
}

void TXMLTag::ClearDocument() {
  SetDocument(nullptr);
  document_ = xmlNewDoc(reinterpret_cast<const xmlChar*>("1.0"));
  if (document_ == nullptr) throw std::bad_alloc();
}

TDomNode TXMLTag::NewDocument() {
  ClearDocument();
  return GetRoot();
}

TDomNode TXMLTag::LoadFromFile(const std::string& fileName) {
  ClearDocument();
  std::string native;
  if (!plat::NativePath(fileName, native))
    throw EFOpenError("Cannot open file", plat::UnrepresentableNameReason(fileName));
  TFileStream file(TFileStream::OpenRead(native));
  TWorkFile work;
  unsigned char header[kPackedHeaderSize];
  file.ReadBuffer(header, sizeof header);
  TFileStream* source = &file;
  if (IsPackedHeader(header)) {
    const int64_t length = PackedLength(header);
    work.Fill([&](TStream& dest) {
      // A second run, in the private folder, inflates the packed data again from its start.
      if (::lseek(file.Handle(), kPackedHeaderSize, SEEK_SET) != static_cast<off_t>(kPackedHeaderSize))
        throw EReadError("Stream read error");
      UnpackStream(file, length, dest);
    });
    source = &work.Stream();
  } else if (const int64_t size = file.Size(); size > kPackedMaxLength) {
    // A plain file is held to the packed form's limit; the parser checks it
    // again while reading, for a file that grows meanwhile.
    throw EXMLEncryptionFormatError(plat::TooLargeReason(static_cast<uint64_t>(size), kPackedMaxLength));
  }
  source->SeekStart();
  SetDocument(ParseXmlDocument(source->Handle(), FileUri(native)));
  return Document();
}

TDomNode TXMLTag::FirstChildElement(TDomNode node, std::string_view name) const {
  if (node == nullptr) return nullptr;
  std::optional<std::string> domName = DomName(name);
  if (!domName || domName->empty()) return nullptr;
  for (xmlNodePtr child = node->children; child != nullptr; child = child->next)
    if (child->type == XML_ELEMENT_NODE && xmlStrEqual(child->name, X(*domName))) return child;
  return nullptr;
}

std::map<std::string, TDomNode, std::less<>> TXMLTag::ChildElements(TDomNode node) const {
  std::map<std::string, TDomNode, std::less<>> elements;
  if (node == nullptr) return elements;
  for (xmlNodePtr child = node->children; child != nullptr; child = child->next) {
    if (child->type != XML_ELEMENT_NODE) continue;
    std::string name;
    if (plat::Utf8ToCp932(reinterpret_cast<const char*>(child->name), name)) elements.emplace(std::move(name), child);
  }
  return elements;
}

TDomNode TXMLTag::NewElement(std::string_view name) {
  std::optional<std::string> domName = DomName(name);
  if (!domName || xmlValidateName(X(*domName), 0) != 0) throw EXMLTextError("Invalid element name");
  xmlNodePtr element = xmlNewDocNode(document_, nullptr, X(*domName), nullptr);
  if (element == nullptr) throw std::bad_alloc();
  return element;
}

TDomNode TXMLTag::NewText(std::string_view text) {
  // A text longer than a whole packed file could never be read back.
  if (static_cast<int64_t>(text.size()) > kPackedMaxLength)
    throw EXMLTextError("Text too long for a file", plat::TooLargeReason(text.size(), kPackedMaxLength));
  std::string utf8;
  if (!plat::Cp932ToUtf8(text, utf8)) throw EXMLTextError("Text is not code page 932");
  // XML 1.0 has no way to carry the other control characters, not even as references.
  for (unsigned char c : utf8)
    if (c < 0x20 && c != '\t' && c != '\n' && c != '\r') throw EXMLTextError("Text holds a control character");
  xmlNodePtr node = xmlNewDocText(document_, X(utf8));
  if (node == nullptr) throw std::bad_alloc();
  return node;
}

// Links child as the last child of parent. Unlike xmlAddChild this never
// merges a text node into the text before it, so each added text stays a node.
void TXMLTag::Append(TDomNode parent, TDomNode child) {
  if (parent->type == XML_DOCUMENT_NODE) {
    // A document has one root element and no text of its own.
    bool refused = child->type != XML_ELEMENT_NODE || xmlDocGetRootElement(document_) != nullptr;
    if (refused) {
      xmlFreeNode(child);
      throw EXMLTextError("A document holds one root element");
    }
  }
  child->parent = parent;
  child->doc = parent->doc;
  child->next = nullptr;
  child->prev = parent->last;
  if (parent->last != nullptr)
    parent->last->next = child;
  else
    parent->children = child;
  parent->last = child;
}

TDomNode TXMLTag::FindRoot() { return FindPath(Document(), {rootName_}); }

TDomNode TXMLTag::GetRoot() { return ForcePath(Document(), {rootName_}); }

TDomNode TXMLTag::FindPath(TDomNode node, const std::vector<std::string_view>& names) {
  for (std::string_view name : names) {
    if (node == nullptr) return nullptr;
    node = FirstChildElement(node, name);
  }
  return node;
}

TDomNode TXMLTag::ForcePath(TDomNode node, const std::vector<std::string_view>& names) {
  for (std::string_view name : names) {
    if (node == nullptr) return nullptr;
    node = WriteText(node, std::nullopt, name);
  }
  return node;
}

TDomNode TXMLTag::AddPath(TDomNode node, const std::vector<std::string_view>& names) {
  for (size_t i = 0; i < names.size(); ++i) {
    if (node == nullptr) return nullptr;
    node = i + 1 < names.size() ? WriteText(node, std::nullopt, names[i]) : AddChild(node, std::nullopt, names[i]);
  }
  return node;
}

const char* TXMLTag::GetText(TDomNode node, std::string_view name) {
  if (!IsEmptyName(name)) node = FirstChildElement(node, name);
  if (node == nullptr) return nullptr;
  for (xmlNodePtr child = node->children; child != nullptr; child = child->next) {
    if (child->type != XML_TEXT_NODE) continue;
    std::string sjis;
    const char* content = child->content ? reinterpret_cast<const char*>(child->content) : "";
    if (!plat::Utf8ToCp932(content, sjis)) throw EXMLTextError("Text is not code page 932");
    textBuf_ = std::move(sjis);
    return textBuf_.c_str();
  }
  return nullptr;
}

std::string TXMLTag::ReadString(TDomNode node, std::string_view name, std::string_view defaultText) {
  // The text is handed over, not copied: a note's formula text can be long.
  if (GetText(node, name) == nullptr) return std::string(defaultText);
  std::string text = std::move(textBuf_);
  textBuf_.clear();
  return text;
}

TDomNode TXMLTag::WriteText(TDomNode node, std::optional<std::string_view> text, std::string_view name) {
  if (node == nullptr) return nullptr;
  TDomNode element = node;
  if (!IsEmptyName(name)) {
    element = FirstChildElement(node, name);
    if (element == nullptr) {
      element = NewElement(name);
      Append(node, element);
    }
  }
  if (!text) return element;
  for (xmlNodePtr child = element->children; child != nullptr; child = child->next) {
    if (child->type != XML_TEXT_NODE) continue;
    TDomNode replacement = NewText(*text);  // checks the text before anything changes
    xmlNodeSetContent(child, replacement->content);
    xmlFreeNode(replacement);
    return element;
  }
  Append(element, NewText(*text));
  return element;
}

TDomNode TXMLTag::AddChild(TDomNode node, std::optional<std::string_view> text, std::string_view name) {
  if (node == nullptr) return nullptr;
  TDomNode element = node;
  if (!IsEmptyName(name)) {
    element = NewElement(name);
    Append(node, element);
  }
  if (text) Append(element, NewText(*text));
  return element;
}
