// The options store's key files: escaped lines read in bounded pieces, names without case, saves by rename.
#include "platform/OptionsStore.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <unordered_map>

#include "platform/Cp932.h"
#include "platform/ErrorReason.h"
#include "platform/FilePlace.h"
#include "platform/FileWrite.h"
#include "platform/NativePath.h"
#include "platform/PrivateFolder.h"
#include "platform/SysText.h"
#include "platform/UserFolders.h"

namespace plat {

namespace {

char FoldAscii(unsigned char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : static_cast<char>(c);
}

// ASCII letters compare without case; the trail byte of a double-byte
// character is compared as it is, since it may look like a letter.
bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    unsigned char ca = static_cast<unsigned char>(a[i]);
    if (IsSjisLead(ca) && i + 1 < a.size()) {
      if (a[i] != b[i] || a[i + 1] != b[i + 1]) return false;
      ++i;
      continue;
    }
    if (FoldAscii(ca) != FoldAscii(static_cast<unsigned char>(b[i]))) return false;
  }
  return true;
}

// The name under which values compare: ASCII letters in upper case, except
// the trail byte of a double-byte character (as SameName).
std::string FoldedName(std::string_view name) {
  std::string folded(name);
  for (size_t i = 0; i < folded.size(); ++i) {
    if (IsSjisLead(static_cast<unsigned char>(folded[i])) && i + 1 < folded.size()) {
      ++i;
      continue;
    }
    folded[i] = FoldAscii(static_cast<unsigned char>(folded[i]));
  }
  return folded;
}

// The path, the message and, when the failure has one, its reason on the next line.
std::string ReadFailure(std::string_view path, const std::string& reason = {}) {
  return WithReason(ShownNativeName(path) + "\r\n" + JText("ファイル読み込み中にエラーが発生しました。"), reason);
}

std::string WriteFailure(std::string_view path, const std::string& reason = {}) {
  return WithReason(ShownNativeName(path) + "\r\n" + JText("ファイル書き込み中にエラーが発生しました。"), reason);
}

// Why a key file that opened is none to read.
std::string NotAKeyFileReason(const struct stat& st) {
  return S_ISDIR(st.st_mode) ? ErrnoReason(EISDIR) : NotRegularFileReason();
}

void Escape(std::string_view s, std::string& out) {
  static const char hex[] = "0123456789ABCDEF";
  for (char ch : s) {
    unsigned char c = static_cast<unsigned char>(ch);
    switch (c) {
      case '\\':
        out += "\\\\";
        break;
      case '\t':
        out += "\\t";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      default:
        if (c < 0x20 || c == 0x7F) {
          out += "\\x";
          out += hex[c >> 4];
          out += hex[c & 15];
        } else {
          out += ch;
        }
    }
  }
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

bool Unescape(std::string_view s, std::string& out) {
  out.clear();
  for (size_t i = 0; i < s.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    if (c < 0x20 || c == 0x7F) return false;  // raw control bytes are never written
    if (c != '\\') {
      out += s[i];
      continue;
    }
    if (++i >= s.size()) return false;
    switch (s[i]) {
      case '\\':
        out += '\\';
        break;
      case 't':
        out += '\t';
        break;
      case 'n':
        out += '\n';
        break;
      case 'r':
        out += '\r';
        break;
      case 'x': {
        if (i + 2 >= s.size()) return false;
        int hi = HexDigit(s[i + 1]), lo = HexDigit(s[i + 2]);
        if (hi < 0 || lo < 0) return false;
        out += static_cast<char>(hi * 16 + lo);
        i += 2;
        break;
      }
      default:
        return false;
    }
  }
  return true;
}

bool ParseNumber(std::string_view s, int32_t& n) {
  if (s.empty()) return false;
  size_t digits = s[0] == '-' ? 1 : 0;
  if (digits == s.size()) return false;
  for (size_t i = digits; i < s.size(); ++i)
    if (s[i] < '0' || s[i] > '9') return false;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), n);
  return ec == std::errc() && end == s.data() + s.size();
}

bool ParseLine(std::string_view line, OptionsStore::Value& v) {
  if (line.size() < 3 || line[1] != '\t') return false;
  size_t tab = line.find('\t', 2);
  if (tab == std::string_view::npos) return false;
  if (!Unescape(line.substr(2, tab - 2), v.name)) return false;
  std::string_view payload = line.substr(tab + 1);
  switch (line[0]) {
    case 'T':
      v.kind = OptionsStore::Kind::Text;
      v.number = 0;
      return Unescape(payload, v.text);
    case 'N':
      v.kind = OptionsStore::Kind::Number;
      v.text.clear();
      return ParseNumber(payload, v.number);
    default:
      return false;
  }
}

// Opens the options folder as checked: -1 with the message when it is
// missing (and not made), cannot be made, or is not the user's own (another
// user's, or one others may write, whose values could be planted). A folder
// found missing without `make` leaves error empty.
int OpenFolder(const std::string& folder, const std::string& file, bool make, std::string& error) {
  error.clear();
  struct stat st;
  // Without `make`, no folder (or a file in its place) is no key, not a failure.
  if (!make && (lstat(folder.c_str(), &st) != 0 || (!S_ISDIR(st.st_mode) && !S_ISLNK(st.st_mode)))) return -1;
  std::string reason;
  TFolderFault fault = TFolderFault::None;
  const int fd = OpenCheckedFolder(folder, TFolderRule::NoWrite, make, &reason, &fault);
  // A refusal of the folder says which; a folder that cannot be made stays the plain write failure.
  if (fd < 0) error = fault == TFolderFault::NoFolder ? WriteFailure(file) : WithReason(WriteFailure(file), reason);
  return fd;
}

// Finds where the key's file `name` in the options folder lives: there, or
// where the user's own link in its place leads. False with the reason when
// another user's link stands there or on the way the user's link leads, or
// the place cannot be reached.
bool FindKeyFile(TFilePlace& place, int folder, const std::string& name, std::string& reason) {
  const TPlaceFault fault = place.FindIn(folder, name, ::geteuid());
  if (fault == TPlaceFault::None) return true;
  reason = fault == TPlaceFault::ForeignLink ? ForeignLinkReason() : ErrnoReason(place.Error());
  return false;
}

// Gathers the values of a file fed in pieces of any size, one line at a time:
// a line that does not read or is longer than kMaxLineBytes is skipped, and
// a name given twice takes the later line's value in the place of the first.
class ValueReader {
 public:
  using Value = OptionsStore::Value;

  void Feed(std::string_view data) {
    while (!data.empty()) {
      const size_t nl = data.find('\n');
      const std::string_view piece = data.substr(0, nl);
      if (!overlong_) {
        if (line_.size() + piece.size() > OptionsStore::kMaxLineBytes) {
          overlong_ = true;
          std::string().swap(line_);
        } else {
          line_.append(piece);
        }
      }
      if (nl == std::string_view::npos) return;
      if (!overlong_) Take(line_);
      line_.clear();
      overlong_ = false;
      data.remove_prefix(nl + 1);
    }
  }

  // The values read; a last line without its newline was cut short and is
  // not read.
  std::vector<Value> Finish() { return std::move(values_); }

 private:
  static size_t Cost(const Value& v) {
    // The name twice (the value and its index entry) and the book-keeping.
    return 2 * v.name.size() + v.text.size() + 64;
  }

  void Take(std::string_view line) {
    if (line.empty() || line[0] == '#') return;
    Value v;
    if (!ParseLine(line, v)) return;
    std::string folded = FoldedName(v.name);
    auto found = index_.find(folded);
    if (found != index_.end()) {
      Value& old = values_[found->second];
      v.name = old.name;  // the first spelling stays
      const size_t without = kept_ - Cost(old);
      if (without + Cost(v) > OptionsStore::kMaxKeptBytes) return;
      kept_ = without + Cost(v);
      old = std::move(v);
      return;
    }
    if (kept_ + Cost(v) > OptionsStore::kMaxKeptBytes) return;
    kept_ += Cost(v);
    index_.emplace(std::move(folded), values_.size());
    values_.push_back(std::move(v));
  }

  std::vector<Value> values_;
  std::unordered_map<std::string, size_t> index_;
  size_t kept_ = 0;
  std::string line_;
  bool overlong_ = false;
};

enum class ReadResult { Ok, Missing, Failed };

// Reads the key's file in pieces, so that memory stays bounded whatever its
// size. A read that fails half way gives no values at all: a part of the
// values must never pass for all of them, or a save would drop the rest.
ReadResult ReadKeyFile(int folder, const std::string& name, const std::string& path,
                       std::vector<OptionsStore::Value>& values, std::string& error) {
  // Non-blocking so that a FIFO put in the key's place cannot hang the open;
  // the place was found with its links followed, so a link now is a new one.
  int fd = openat(folder, name.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW);
  if (fd < 0) {
    // ENOTDIR: a file where a folder of the path belongs, so no key here.
    if (errno == ENOENT || errno == ENOTDIR) return ReadResult::Missing;
    error = ReadFailure(path, ErrnoReason(errno));
    return ReadResult::Failed;
  }
  struct stat st {};
  const bool known = fstat(fd, &st) == 0;
  if (!known || !S_ISREG(st.st_mode)) {
    const std::string reason = known ? NotAKeyFileReason(st) : ErrnoReason(errno);
    close(fd);
    error = ReadFailure(path, reason);
    return ReadResult::Failed;
  }
  ValueReader reader;
  std::vector<char> buf(64 * 1024);
  for (;;) {
    ssize_t n = read(fd, buf.data(), buf.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      const int failure = errno;
      close(fd);
      error = ReadFailure(path, ErrnoReason(failure));
      return ReadResult::Failed;
    }
    if (n == 0) break;
    reader.Feed(std::string_view(buf.data(), static_cast<size_t>(n)));
  }
  close(fd);
  values = reader.Finish();
  return ReadResult::Ok;
}

}  // namespace

std::string OptionsStore::Folder() {
  std::string base = XdgBaseFolder("XDG_CONFIG_HOME", ".config");
  if (base.empty()) return {};
  while (base.size() > 1 && base.back() == '/') base.pop_back();
  if (base == "/") base.clear();
  return base + "/Tabulo";
}

bool OptionsStore::KeyFileName(std::string_view keyPath, std::string& fileName) {
  if (!keyPath.empty() && keyPath[0] == '\\') keyPath.remove_prefix(1);
  std::vector<std::string_view> parts;
  size_t start = 0;
  for (;;) {
    size_t sep = keyPath.find('\\', start);
    parts.push_back(keyPath.substr(start, sep == std::string_view::npos ? std::string_view::npos : sep - start));
    if (sep == std::string_view::npos) break;
    start = sep + 1;
  }
  if (parts.size() != 3 || !SameName(parts[0], "Software") || !SameName(parts[1], "Tabulo")) return false;
  std::string_view name = parts[2];
  if (name.empty() || name.size() > 64 || name[0] == '.' || name[0] == ' ') return false;
  for (char c : name) {
    bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
              c == '.' || c == ' ';
    if (!ok) return false;
  }
  fileName.assign(name);
  return true;
}

bool OptionsStore::Open(std::string_view keyPath, bool create, std::string& error) {
  Close();
  std::string fileName;
  std::string folder = Folder();
  if (!KeyFileName(keyPath, fileName) || folder.empty()) {
    // No file stands for the key; name the key itself.
    error = std::string(keyPath) + "\r\n" + JText("ファイル読み込み中にエラーが発生しました。");
    return false;
  }
  std::string path = folder + "/" + fileName;
  std::vector<Value> values;
  const int folderFd = OpenFolder(folder, path, create, error);
  if (folderFd < 0 && !error.empty()) return false;
  TFilePlace place;
  std::string reason;
  if (folderFd >= 0 && !FindKeyFile(place, folderFd, fileName, reason)) {
    close(folderFd);
    error = WithReason(create ? WriteFailure(path) : ReadFailure(path), reason);
    return false;
  }
  ReadResult r = folderFd < 0 ? ReadResult::Missing : ReadKeyFile(place.Folder(), place.Name(), path, values, error);
  if (r == ReadResult::Failed) {
    close(folderFd);
    return false;
  }
  if (r == ReadResult::Missing) {
    if (!create) {
      if (folderFd >= 0) close(folderFd);
      error = ShownNativeName(path) + "\r\n" + JText("読み込みファイルが見つかりません。");
      return false;
    }
    // An empty file is an empty key. O_EXCL: a key that appeared meanwhile is
    // kept and read, never replaced by an empty one.
    int fd = openat(place.Folder(), place.Name().c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd >= 0) {
      close(fd);
    } else if (errno != EEXIST) {
      const int failure = errno;
      close(folderFd);
      error = WriteFailure(path, ErrnoReason(failure));
      return false;
    } else {
      ReadResult again = ReadKeyFile(place.Folder(), place.Name(), path, values, error);
      if (again == ReadResult::Missing) error = WriteFailure(path);  // a dangling link
      if (again != ReadResult::Ok) {
        close(folderFd);
        return false;
      }
    }
  }
  close(folderFd);
  values_ = std::move(values);
  folder_ = folder;
  path_ = path;
  open_ = true;
  changed_ = false;
  return true;
}

void OptionsStore::Close() {
  values_.clear();
  folder_.clear();
  path_.clear();
  open_ = false;
  changed_ = false;
}

OptionsStore::Value* OptionsStore::FindValue(std::string_view name) {
  for (auto& v : values_)
    if (SameName(v.name, name)) return &v;
  return nullptr;
}

const OptionsStore::Value* OptionsStore::FindValue(std::string_view name) const {
  for (const auto& v : values_)
    if (SameName(v.name, name)) return &v;
  return nullptr;
}

bool OptionsStore::Exists(std::string_view name) const { return FindValue(name) != nullptr; }

bool OptionsStore::GetText(std::string_view name, std::string& text) const {
  const Value* v = FindValue(name);
  if (!v || v->kind != Kind::Text) return false;
  text = v->text;
  return true;
}

bool OptionsStore::GetNumber(std::string_view name, int32_t& number) const {
  const Value* v = FindValue(name);
  if (!v || v->kind != Kind::Number) return false;
  number = v->number;
  return true;
}

void OptionsStore::Put(std::string_view name, Kind kind, std::string_view text, int32_t number) {
  Value* v = FindValue(name);
  if (!v) {
    values_.push_back(Value{std::string(name), kind, {}, 0});
    v = &values_.back();
  }
  v->kind = kind;
  v->text.assign(text);
  v->number = number;
  changed_ = true;
}

bool OptionsStore::SetText(std::string_view name, std::string_view text) {
  if (!open_) return false;
  Put(name, Kind::Text, text, 0);
  return true;
}

bool OptionsStore::SetNumber(std::string_view name, int32_t number) {
  if (!open_) return false;
  Put(name, Kind::Number, {}, number);
  return true;
}

std::string OptionsStore::Format(const std::vector<Value>& values) {
  std::string out = "# Tabulo options\n";
  for (const auto& v : values) {
    out += v.kind == Kind::Text ? "T\t" : "N\t";
    Escape(v.name, out);
    out += '\t';
    if (v.kind == Kind::Text)
      Escape(v.text, out);
    else
      out += std::to_string(v.number);
    out += '\n';
  }
  return out;
}

const std::string& OptionsStore::FailureCaption(std::string_view error) {
  // The message's own line, with or without a reason under it.
  const std::string& read = JText("ファイル読み込み中にエラーが発生しました。");
  const size_t at = error.find(read);
  const bool reading =
      at != std::string_view::npos && (at + read.size() == error.size() || error[at + read.size()] == '\r');
  return reading ? JText("読み込みエラー") : JText("書き込みエラー");
}

std::vector<OptionsStore::Value> OptionsStore::Parse(std::string_view content) {
  ValueReader reader;
  reader.Feed(content);
  return reader.Finish();
}

bool OptionsStore::Save(std::string& error) {
  if (!open_) {
    error = JText("ファイル書き込み中にエラーが発生しました。");
    return false;
  }
  if (!changed_) return true;
  const int folder = OpenFolder(folder_, path_, true, error);
  if (folder < 0) return false;
  // The user's own link in the key's place stays: the file it leads to is
  // replaced, beside itself.
  TFilePlace place;
  std::string reason;
  if (!FindKeyFile(place, folder, path_.substr(folder_.size() + 1), reason)) {
    close(folder);
    error = WithReason(WriteFailure(path_), reason);
    return false;
  }
  const std::string& name = place.Name();
  std::string content = Format(values_);

  int failure = 0;
  // The leading "." keeps the file's passing name apart from keys, which never start with one.
  const bool ok = ReplaceFileAt(place.Folder(), name, content, 0600, failure, [&name](unsigned draw) {
    char suffix[16];
    std::snprintf(suffix, sizeof suffix, "%08x", draw);
    return "." + name + "." + suffix + ".tmp";
  });
  close(folder);
  if (!ok) {
    error = WriteFailure(path_, ErrnoReason(failure));
    return false;
  }
  changed_ = false;
  return true;
}

}  // namespace plat
