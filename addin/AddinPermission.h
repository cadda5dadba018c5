#pragma once
// What a data file lets the add-in do with it, decided by the file's own
// document settings.
#include <cstdint>
#include <string_view>

// The value of a permission field that refuses the export.
constexpr int16_t AddinRefused = 9;
// AddinAns: only the variables that match a pattern of AnsHensu.
constexpr int16_t AddinAnsByPattern = 2;

// The reference text may be handed out unless AddinDsp refuses it.
bool DisplayAllowed(int16_t addinDsp);

// The value of varName may be handed out: refused by AddinAns 9; with AddinAns
// 2 only when varName matches one of the patterns of ansHensu (none when it is
// empty); allowed by any other value.
bool AnswerAllowed(int16_t addinAns, std::string_view ansHensu, std::string_view varName);
