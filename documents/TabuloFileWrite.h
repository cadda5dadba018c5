#pragma once
// The frame shared by the writers of data files and formula-library files.
#include <functional>
#include <string>
#include <string_view>

// Adds one child element holding a text, followed by a line break.
using TPutElement = std::function<void(std::string_view text, std::string_view name)>;

// Writes fileName as root "ROOT" holding the one element `element`, whose
// children `fill` adds through its TPutElement, each on a line of its own.
// False with "ファイル書き込み中にエラーが発生しました。" on any failure, and
// the reason on the next line where it is known; the old content then stays.
// When the file was being written in place and could not be put back, the
// text goes on to name the copy of the old content kept in the user's cache
// folder.
bool WriteTabuloFile(const std::string& fileName, std::string_view element,
                     const std::function<void(const TPutElement& put)>& fill, std::string& errorText);
