// The engine recording's file: settings, notes and answers coded as LEB128 and texts, compressed by zlib.
#include "tests/engine/EngineRecording.h"

#include <zlib.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string_view>
#include <type_traits>

namespace {

// The file: this line, the size of the data, then the data compressed by zlib.
constexpr char kMagic[] = "Tabulo engine recording 1\n";

// Numbers are unsigned LEB128 (signed ones zigzag-coded), texts a length and
// their bytes.
class TWriter {
 public:
  // Writes seven bits per byte, low bits first, with the top bit set while more bytes follow. For
  // example, 300 is written as 0xAC 0x02.
  void Unsigned(uint64_t v) {
    while (v >= 0x80) {
      out_ += static_cast<char>((v & 0x7F) | 0x80);
      v >>= 7;
    }
    out_ += static_cast<char>(v);
  }
  // Zigzag maps 0, -1, 1, -2 to 0, 1, 2, 3, so small negative numbers stay short.
  void Signed(int64_t v) { Unsigned((static_cast<uint64_t>(v) << 1) ^ static_cast<uint64_t>(v >> 63)); }
  // A length prefix with no terminator, so texts containing zero bytes survive intact.
  void Text(const std::string& s) {
    Unsigned(s.size());
    out_ += s;
  }
  // Keeps the ten bytes as they lie in memory, so values round-trip bit for bit.
  void Value(long double v) {
    char bytes[10];
    std::memcpy(bytes, &v, sizeof bytes);
    out_.append(bytes, sizeof bytes);
  }
  // Returned by reference so that WriteRecording can set the header's start and Encode can move
  // the buffer out.
  std::string& Bytes() { return out_; }

 private:
  std::string out_;
};

class TReader {
 public:
  explicit TReader(const std::string& in) : in_(in) {}
  uint64_t Unsigned() {
    uint64_t v = 0;
    // Reads at most ten bytes (shifts 0 to 63). A tenth byte that still has its top bit set is
    // rejected.
    for (int shift = 0; shift < 64; shift += 7) {
      const auto byte = static_cast<unsigned char>(Take(1)[0]);
      v |= static_cast<uint64_t>(byte & 0x7F) << shift;
      if (!(byte & 0x80)) return v;
    }
    throw std::runtime_error("malformed number");
  }
  int64_t Signed() {
    const uint64_t v = Unsigned();
    // Undoes the zigzag: 3 gives 1 ^ -1 = -2.
    return static_cast<int64_t>(v >> 1) ^ -static_cast<int64_t>(v & 1);
  }
  std::string Text() { return std::string(Take(Unsigned())); }
  long double Value() {
    long double v = 0;
    std::memcpy(&v, Take(10).data(), 10);
    return v;
  }
  bool AtEnd() const { return pos_ == in_.size(); }

 private:
  // Written as n > size - pos so that a huge n cannot overflow pos + n. The returned view points
  // into in_, which must outlive the reader.
  std::string_view Take(uint64_t n) {
    if (n > in_.size() - pos_) throw std::runtime_error("the recording ends early");
    std::string_view s(in_.data() + pos_, static_cast<size_t>(n));
    pos_ += static_cast<size_t>(n);
    return s;
  }
  const std::string& in_;
  size_t pos_ = 0;
};

// The fields of a settings record the engine reads.
template <class Visit>
void EngineSettings(TINIDoc& d, Visit visit) {
  // One field list serves both writing and reading, so the visiting order is itself the file
  // format. Adding or reordering fields makes existing recordings decode wrongly.
  for (bool* b :
       {&d.CalFlg, &d.SisuFlg, &d.UmeZeroFlg, &d.KanmaFlg, &d.StrFixedFlg, &d.StrRightFlg, &d.NoDispIF, &d.NoDispROUND,
        &d.NoDispROUNDUP, &d.NoDispROUNDDOWN, &d.NoDispINT, &d.NoDispFIX, &d.NoDispFRAC, &d.NoDispABS})
    visit(*b);
  for (int32_t* n : {&d.CalType, &d.CalClm, &d.UmeZeroClm, &d.StrFixedCnt}) visit(*n);
  for (std::string* s : {&d.ReplaceAdd, &d.ReplaceSub, &d.ReplaceMul, &d.ReplaceDiv, &d.ReplaceEql, &d.ReplacePai,
                         &d.ReplaceSqr, &d.ReplaceCbr})
    visit(*s);
}

void PutSettings(TWriter& w, const TINIDoc& doc) {
  // Copied because EngineSettings takes a non-const record.
  TINIDoc copy = doc;
  EngineSettings(copy, [&w](auto& field) {
    using T = std::remove_reference_t<decltype(field)>;
    // Texts are written as length and bytes. Bools and integers go through the zigzag coding.
    if constexpr (std::is_same_v<T, std::string>)
      w.Text(field);
    else
      w.Signed(field);
  });
}

TINIDoc GetSettings(TReader& r) {
  TINIDoc doc;
  EngineSettings(doc, [&r](auto& field) {
    using T = std::remove_reference_t<decltype(field)>;
    if constexpr (std::is_same_v<T, std::string>)
      field = r.Text();
    else
      field = static_cast<T>(r.Signed());
  });
  return doc;
}

void PutAnswer(TWriter& w, const TRecAnswer& answer) {
  w.Unsigned(answer.size());
  for (const TRecField& f : answer) {
    w.Text(f.Label);
    w.Text(f.Value);
  }
}

TRecAnswer GetAnswer(TReader& r) {
  TRecAnswer answer(r.Unsigned());
  for (TRecField& f : answer) {
    f.Label = r.Text();
    f.Value = r.Text();
  }
  return answer;
}

std::string Encode(const TRecording& rec) {
  TWriter w;
  w.Unsigned(rec.Notes.size());
  for (const TRecNote& n : rec.Notes) {
    PutSettings(w, n.Settings);
    w.Text(n.Text);
    // Packs the flags into one number: bit 0 is Print, bit 1 AnswerOnly and bit 2 Items. Print
    // with Items gives 5.
    w.Unsigned(n.Print | n.AnswerOnly << 1 | n.Items << 2);
    w.Signed(n.Width);
    PutAnswer(w, n.Answer);
  }
  w.Unsigned(rec.Numbers.size());
  for (const TRecNumber& n : rec.Numbers) {
    w.Value(n.Value);
    PutAnswer(w, n.Answer);
  }
  w.Unsigned(rec.Formats.size());
  for (const TRecFormat& f : rec.Formats) {
    PutSettings(w, f.Settings);
    w.Unsigned(f.Values.size());
    for (uint32_t v : f.Values) w.Unsigned(v);
    PutAnswer(w, f.Answer);
  }
  w.Unsigned(rec.Rounds.size());
  for (const TRecRound& r : rec.Rounds) {
    w.Unsigned(r.Value);
    w.Signed(r.Digits);
    w.Signed(r.Mode);
    PutAnswer(w, r.Answer);
  }
  return std::move(w.Bytes());
}

void Decode(const std::string& bytes, TRecording& rec) {
  TReader r(bytes);
  // Must read in exactly the order Encode wrote.
  rec.Notes.resize(r.Unsigned());
  for (TRecNote& n : rec.Notes) {
    n.Settings = GetSettings(r);
    n.Text = r.Text();
    const uint64_t flags = r.Unsigned();
    n.Print = flags & 1;
    n.AnswerOnly = flags & 2;
    n.Items = flags & 4;
    n.Width = static_cast<int32_t>(r.Signed());
    n.Answer = GetAnswer(r);
  }
  rec.Numbers.resize(r.Unsigned());
  for (TRecNumber& n : rec.Numbers) {
    n.Value = r.Value();
    n.Answer = GetAnswer(r);
  }
  rec.Formats.resize(r.Unsigned());
  for (TRecFormat& f : rec.Formats) {
    f.Settings = GetSettings(r);
    // Value indexes are checked against Numbers, which is decoded first.
    f.Values.resize(r.Unsigned());
    for (uint32_t& v : f.Values) {
      v = static_cast<uint32_t>(r.Unsigned());
      if (v >= rec.Numbers.size()) throw std::runtime_error("a value index outside the values");
    }
    f.Answer = GetAnswer(r);
  }
  rec.Rounds.resize(r.Unsigned());
  for (TRecRound& x : rec.Rounds) {
    x.Value = static_cast<uint32_t>(r.Unsigned());
    if (x.Value >= rec.Numbers.size()) throw std::runtime_error("a value index outside the values");
    x.Digits = static_cast<int16_t>(r.Signed());
    x.Mode = static_cast<int16_t>(r.Signed());
    x.Answer = GetAnswer(r);
  }
  // Leftover bytes mean the file does not match this layout.
  if (!r.AtEnd()) throw std::runtime_error("bytes after the recording");
}

}  // namespace

bool WriteRecording(const std::string& path, const TRecording& recording) {
  const std::string raw = Encode(recording);
  // compressBound gives the largest possible compressed size, and packed is then cut to the real
  // size.
  uLongf size = compressBound(static_cast<uLong>(raw.size()));
  std::string packed(size, '\0');
  if (compress2(reinterpret_cast<Bytef*>(packed.data()), &size, reinterpret_cast<const Bytef*>(raw.data()),
                static_cast<uLong>(raw.size()), Z_BEST_COMPRESSION) != Z_OK)
    return false;
  packed.resize(size);
  TWriter header;
  header.Bytes() = kMagic;
  // The uncompressed size follows the magic line, so the reader can allocate before calling
  // uncompress.
  header.Unsigned(raw.size());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << header.Bytes() << packed;
  // A failed open or write shows up as a failed flush.
  return static_cast<bool>(out.flush());
}

bool ReadRecording(const std::string& path, TRecording& recording, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "cannot open " + path;
    return false;
  }
  const std::string file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // sizeof counts the terminating zero, which is not part of the file.
  const size_t magic = sizeof kMagic - 1;
  if (file.compare(0, magic, kMagic) != 0) {
    error = path + " is no engine recording";
    return false;
  }
  try {
    // Ten bytes are enough for any 64-bit LEB128. A shorter file gives a shorter head, and Take
    // then throws.
    const std::string head = file.substr(magic, 10);
    TReader r(head);
    const uint64_t rawSize = r.Unsigned();
    size_t headSize = 1;
    while (static_cast<unsigned char>(head[headSize - 1]) & 0x80) ++headSize;
    std::string raw(static_cast<size_t>(rawSize), '\0');
    uLongf size = static_cast<uLongf>(rawSize);
    const size_t start = magic + headSize;
    // The data must decompress to exactly the recorded size, or the file is rejected.
    if (uncompress(reinterpret_cast<Bytef*>(raw.data()), &size, reinterpret_cast<const Bytef*>(file.data() + start),
                   static_cast<uLong>(file.size() - start)) != Z_OK ||
        size != rawSize) {
      error = path + " does not decompress";
      return false;
    }
    Decode(raw, recording);
  } catch (const std::exception& e) {
    error = path + ": " + e.what();
    return false;
  }
  return true;
}

std::string ValueHex(long double value) {
  unsigned char b[10];
  std::memcpy(b, &value, sizeof b);
  static const char hex[] = "0123456789abcdef";
  std::string s;
  // Writes the bytes from index 9 down to 0, two hex digits each.
  for (int k = 9; k >= 0; --k) {
    s += hex[b[k] >> 4];
    s += hex[b[k] & 15];
  }
  return s;
}
