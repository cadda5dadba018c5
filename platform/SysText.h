#pragma once
// The system's Japanese texts are written as UTF-8 literals in the source and
// become code page 932 bytes here, once each. A test scans the source tree for
// every JText("...") literal and checks that it converts.
#include <string>
#include <string_view>

// The code page 932 form of a UTF-8 literal of the system. Aborts on a text
// that cannot be converted: that is a programming error the test catches.
const std::string& JText(std::string_view utf8);
