#pragma once
// The code page 932 tables behind platform/Cp932, made at build time from the C
// library's "CP932" converter (platform/tablegen/Cp932TableGen.cpp). Constant
// data only. kNone marks a byte, pair or code point that does not convert.
#include <cstdint>

namespace plat::cp932 {

constexpr uint16_t kNone = 0xFFFF;
constexpr uint8_t kNoRow = 0xFF;

// Decoding. A byte is a character of its own (kSingle gives its code point) or
// the lead byte of a pair (kLeadRow gives its row of kDouble, indexed by the
// trail byte), never both. Every decoded character is one code point of the BMP.
extern const uint16_t kSingle[256];
extern const uint8_t kLeadRow[256];
extern const uint16_t kDouble[][256];

// Encoding of the BMP: the block kBlockOf[cp >> 8] of kEncode, indexed by the
// low byte, holds a one-byte code below 0x100 and a lead and trail byte above.
// Beyond the BMP nothing converts except the range that the converter drops.
extern const uint8_t kBlockOf[256];
extern const uint16_t kEncode[][256];
extern const uint32_t kDroppedFirst;
extern const uint32_t kDroppedLast;

}  // namespace plat::cp932
