#pragma once
// Data files (.kqd: a note's formula text and its settings) and formula-library
// files (.kql: one piece of formula text), kept in the XML container of
// TXMLTag. None of these raise: a failure comes back as false with the message
// for the user in errorText. Texts are code page 932.
#include <string>
#include <string_view>

#include "foundation/DefType.h"
#include "documents/LibINI.h"

// Reads a data file of any known version, upgrading older settings. doc is
// set on every path: on failure (and for nothing else) it holds a new note's
// settings from INIRec, and text is empty.
bool ReadDataFile(const std::string& fileName, TINIDoc& doc, std::string& text, std::string& errorText);
// Writes a data file of the newest version.
bool WriteDataFile(const std::string& fileName, const TINIDoc& doc, const std::string& text, std::string& errorText);

// The row 0 to 7 of PGVerItems whose code equals item's code or whose text
// equals item's text (blanks around it and letter case ignored); item becomes
// that row. -1, item unchanged, when no row matches.
int FindDataVersion(TPGVerItem& item);

// "1" for on, "0" for off.
std::string BoolToFlag(bool flag);
// def for the empty text; otherwise on exactly when the text's loose integer is 1.
bool FlagToBool(std::string_view text, bool def);

bool ReadLibraryFile(const std::string& fileName, std::string& text, std::string& errorText);
bool WriteLibraryFile(const std::string& fileName, const std::string& versionText, const std::string& text,
                      std::string& errorText);
