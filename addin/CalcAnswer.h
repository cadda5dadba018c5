#pragma once
// The value of one variable of a note, as the spreadsheet asks for it.
#include <string>
#include <string_view>

// Evaluates Text with the process-wide engine objects (which must exist) the
// way CalcText does, without building the reference text, and looks Name up
// among the variables of the finished calculation. False with ErrorText when a
// step failed (the last failing step's message, with its line) or when the
// variable is not defined.
bool CalcAnswer(std::string_view Text, std::string_view Name, long double& Value, std::string& ErrorText);
