#pragma once
// Reads one XML document from an open file for TXMLTag. Nothing outside the
// file is ever read: no network, no external entity and no external DTD
// subset (a document that declares one fails), and libxml2's entity and size
// limits stay in force. Every report of the XML layer, a warning too, fails
// the read with EParserException carrying the first report's message.
#include <string>

struct _xmlDoc;

// fd is read from its current position and stays open; uri names the file in
// messages. The caller owns the returned document.
_xmlDoc* ParseXmlDocument(int fd, const std::string& uri);
