#pragma once
// The folded form (half-width, lower case) of each two-byte character, worked
// out the first time the character is met: folding maps character by
// character, so a token's folded text is the folded forms of its characters
// one after the other, and most two-byte characters (kanji, kana, quotation
// marks) fold to themselves.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "foundation/LibStr.h"

class TRPFoldTable {
 public:
  // Whether folding leaves Token as it is.
  bool Keeps(std::string_view token) {
    const auto* p = reinterpret_cast<const unsigned char*>(token.data());
    const size_t n = token.size();
    for (size_t i = 0; i < n;) {
      const unsigned char c = p[i];
      if (SjisIsLead(c) && i + 1 < n) {
        if (!Wide(c, p[i + 1]).Same) return false;
        i += 2;
      } else {
        // A lone lead byte at the end folds as a one-byte character.
        if (c >= 'A' && c <= 'Z') return false;
        ++i;
      }
    }
    return true;
  }

  // Appends Token folded to Out.
  void Append(std::string_view token, std::string& out);

 private:
  struct TChar {
    uint8_t Len = 0;  // bytes of the folded form; 0 until it is worked out
    bool Same = false;
    char Bytes[2] = {};
  };
  using TBlock = std::array<TChar, 256>;  // by trail byte

  const TChar& Wide(unsigned char lead, unsigned char trail) {
    if (const TBlock* block = blocks_[lead].get()) {
      const TChar& ch = (*block)[trail];
      if (ch.Len != 0) return ch;
    }
    return Fill(lead, trail);
  }
  const TChar& Fill(unsigned char lead, unsigned char trail);

  std::array<std::unique_ptr<TBlock>, 256> blocks_;  // by lead byte, made when one is met
};
