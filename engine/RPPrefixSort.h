#pragma once
// Sorting of many distinct texts in byte order by radix passes over their leading bytes.
#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <utility>
#include <vector>

int RPCompareText(std::string_view a, std::string_view b);

// Eight bytes of Text from At as a big-endian number, padded with zeros:
// texts whose keys differ are in the order of their keys.
inline uint64_t RPPrefixKey(std::string_view text, size_t at = 0) {
  static_assert(std::endian::native == std::endian::little);
  if (at >= text.size()) return 0;
  const char* p = text.data() + at;
  const size_t n = text.size() - at;
  if (n >= 8) {
    uint64_t raw;
    std::memcpy(&raw, p, 8);
    return __builtin_bswap64(raw);
  }
  // Shorter texts by two loads that overlap, nothing past the text read:
  // the overlapping bytes are the same in both.
  if (n >= 4) {
    uint32_t head, tail;
    std::memcpy(&head, p, 4);
    std::memcpy(&tail, p + n - 4, 4);
    return uint64_t{__builtin_bswap32(head)} << 32 | uint64_t{__builtin_bswap32(tail)} << (8 * (8 - n));
  }
  uint64_t key = uint64_t{static_cast<unsigned char>(p[0])} << 56;
  if (n > 1) key |= uint64_t{static_cast<unsigned char>(p[1])} << 48;
  if (n > 2) key |= uint64_t{static_cast<unsigned char>(p[2])} << 40;
  return key;
}

namespace rp_prefix_sort {

template <class T>
struct TKeyed {
  uint64_t Key;
  T Value;
};

// Stable radix passes over the bytes of the keys in which the elements
// differ, least significant first: linear in the count, where a comparison
// sort's cost per element grows with it.
template <class T>
void RadixByKey(std::vector<TKeyed<T>>& keyed, std::vector<TKeyed<T>>& work) {
  const size_t n = keyed.size();
  if (n == 0) return;
  // The bytes in which some key differs from the first: the others need no pass.
  const uint64_t first = keyed[0].Key;
  uint64_t differ = 0;
  for (const TKeyed<T>& k : keyed) differ |= k.Key ^ first;
  work.resize(n);
  for (int b = 0; b < 8; ++b) {
    const int shift = 8 * b;
    if (((differ >> shift) & 0xFF) == 0) continue;
    uint32_t count[256] = {};
    for (const TKeyed<T>& k : keyed) ++count[(k.Key >> shift) & 0xFF];
    uint32_t sum = 0;
    for (int v = 0; v < 256; ++v) {
      const uint32_t c = count[v];
      count[v] = sum;
      sum += c;
    }
    for (const TKeyed<T>& k : keyed) work[count[(k.Key >> shift) & 0xFF]++] = k;
    keyed.swap(work);
  }
}

// Sorts Keyed[First, Last), keyed on the bytes of their texts from At.
template <class T, class TextOf>
void SortRange(std::vector<TKeyed<T>>& keyed, size_t first, size_t last, size_t at, TextOf textOf,
               std::vector<TKeyed<T>>& work) {
  const auto less = [&](const TKeyed<T>& a, const TKeyed<T>& b) {
    return a.Key != b.Key ? a.Key < b.Key : RPCompareText(textOf(a.Value), textOf(b.Value)) < 0;
  };
  if (last - first < 64) {
    std::sort(keyed.begin() + first, keyed.begin() + last, less);
    return;
  }
  if (first == 0 && last == keyed.size()) {
    RadixByKey(keyed, work);
  } else {
    std::vector<TKeyed<T>> part(keyed.begin() + first, keyed.begin() + last);
    RadixByKey(part, work);
    std::copy(part.begin(), part.end(), keyed.begin() + first);
  }
  // Runs of equal keys: ordered by the next eight bytes while some text
  // goes on past these, else by the whole texts.
  for (size_t i = first; i < last;) {
    size_t j = i + 1;
    while (j < last && keyed[j].Key == keyed[i].Key) ++j;
    if (j - i > 1) {
      bool longer = false;
      for (size_t k = i; k < j && !longer; ++k) longer = textOf(keyed[k].Value).size() > at + 8;
      if (longer) {
        for (size_t k = i; k < j; ++k) keyed[k].Key = RPPrefixKey(textOf(keyed[k].Value), at + 8);
        SortRange(keyed, i, j, at + 8, textOf, work);
      } else {
        std::sort(keyed.begin() + i, keyed.begin() + j, less);
      }
    }
    i = j;
  }
}

}  // namespace rp_prefix_sort

// Sorts Values, whose texts (TextOf(value)) all differ, in byte order of
// the texts (compared as unsigned bytes).
template <class T, class TextOf>
void RPSortDistinctTexts(std::vector<T>& values, TextOf textOf) {
  using rp_prefix_sort::TKeyed;
  std::vector<TKeyed<T>> keyed;
  keyed.reserve(values.size());
  bool sorted = true;
  for (const T& v : values) {
    keyed.push_back({RPPrefixKey(textOf(v)), v});
    if (sorted && keyed.size() > 1) {
      const TKeyed<T>& a = keyed[keyed.size() - 2];
      const TKeyed<T>& b = keyed.back();
      sorted = a.Key != b.Key ? a.Key < b.Key : RPCompareText(textOf(a.Value), textOf(b.Value)) < 0;
    }
  }
  if (sorted) return;
  std::vector<TKeyed<T>> work;
  rp_prefix_sort::SortRange(keyed, 0, keyed.size(), 0, textOf, work);
  for (size_t i = 0; i < keyed.size(); ++i) values[i] = keyed[i].Value;
}
