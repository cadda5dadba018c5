#pragma once
// Name patterns that limit which variables the add-in may hand out. The texts
// are code page 932; a double-byte character always counts as one character.
#include <string>
#include <string_view>
#include <vector>

// Splits a pattern list by the comma-text rule of a string list: blanks and
// control characters (codes 1 to 32) around the patterns are skipped; a pattern
// that starts with a double quote runs to the closing quote ("" inside stands
// for one quote); any other runs up to a comma or a character with code 0 to
// 32; a comma that ends the text adds an empty pattern. A null byte ends the text.
std::vector<std::string> SplitNamePatterns(std::string_view text);

// Name against pattern after both were folded to half-width lower case.
bool MatchNamePattern(std::string_view name, std::string_view pattern);

// Full match of name against pattern: "?" is exactly one character, "*" any run
// of characters including none. Where the name holds the pattern's own
// character the two are taken as equal characters first, so a "*" of the
// pattern facing a "*" of the name stands for that one character. Runs in time
// linear in the lengths for ordinary patterns and never worse than their
// product, whatever the number of stars.
bool MatchWildcard(std::string_view name, std::string_view pattern);
