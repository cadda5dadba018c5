#pragma once
// Record types of the element table and the version table. Texts are code page
// 932 bytes.
#include <array>
#include <cstdint>
#include <string>

// One row of the element table: an operator, bracket pair, function, mark or tag.
struct TRPConstItem {
  std::string Name;                  // as written in a formula
  std::string Insert;                // what the template menu inserts at the caret
  uint8_t Kind = 0;                  // 1: a function (a reserved word); 0: anything else
  std::array<std::string, 3> Texts;  // display name, description, usage
  std::string Category;              // caption of the template submenu
};

// One row of the version table: the code and its text ("1.0.4.0" for 0x1040).
struct TPGVerItem {
  int32_t Code = 0;
  std::string Text;
};
