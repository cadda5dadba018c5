#pragma once
// The options store: named values of one key kept in one file per key under
// $XDG_CONFIG_HOME/Tabulo/ (else ~/.config/Tabulo/). The key
// "Software\Tabulo\<Name>" is the file <Name>.
//
// File format, one value a line, each line ending in "\n":
//   T<TAB>name<TAB>text      a text value
//   N<TAB>name<TAB>decimal   a 32-bit number
// Names and texts are code page 932 bytes with "\\", "\t", "\n", "\r" and
// "\xHH" escapes for the backslash and control bytes. Empty lines and lines
// starting with "#" are ignored. The file is read line by line: a line that
// does not read or is too long is skipped, so a damaged file only loses the
// values it damaged.
//
// Failures are told as the user reads them: code page 932 text naming the
// key's file and whether it could not be read or not be written, with the
// reason on a line of its own where one is known. The folder must be the
// user's own (see OpenCheckedFolder, rule NoWrite): another user's folder,
// one others may write or another user's link to one is refused, so that
// nobody else can plant values; the files are made 0600, so nobody else
// reads them. A key file that is the user's own link (or root's) is read and
// written where it leads, and the link stays; another user's link there, or
// on the way it leads, is refused.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

class OptionsStore {
 public:
  enum class Kind { Text, Number };

  // The longest line read, without its newline. The longest values the
  // program writes are the find and replace histories (ten texts each) and
  // folder paths; the registry's standard format held no value over 1 MB
  // either. A longer line is damage, and reading stays within one such line
  // of memory however long the file's lines are.
  static constexpr size_t kMaxLineBytes = 1024 * 1024;
  // All values read together, names included: many times what the options
  // ever hold, so a file of endless distinct lines cannot take the memory.
  // Lines beyond it read as missing values.
  static constexpr size_t kMaxKeptBytes = 16 * 1024 * 1024;

  // The store's folder (native path, no trailing "/"); empty when neither
  // XDG_CONFIG_HOME (absolute) nor a home folder is known.
  static std::string Folder();
  // The file name of a key path "Software\Tabulo\<Name>" (the first two parts
  // in any case, one leading "\" allowed). False for any other path and for a
  // name that is not a plain file name (letters, digits, "_", "-", "." and
  // blanks, not starting with "." or a blank).
  static bool KeyFileName(std::string_view keyPath, std::string& fileName);

  // Reads the key. With create, the folder (mode 0700) and an empty key are
  // made when missing. False with a message when the key does not exist (and
  // create is off), the path is no key of ours or the file cannot be read
  // to its end; a damaged file is no failure.
  bool Open(std::string_view keyPath, bool create, std::string& error);
  // Forgets the key without writing.
  void Close();
  bool IsOpen() const { return open_; }

  // Names compare without regard to ASCII case.
  bool Exists(std::string_view name) const;
  // False when the value is missing or of the other kind.
  bool GetText(std::string_view name, std::string& text) const;
  bool GetNumber(std::string_view name, int32_t& number) const;
  // Sets a value in memory, replacing one of the same name (whatever its kind)
  // in its place or adding it at the end. False when no key is open.
  bool SetText(std::string_view name, std::string_view text);
  bool SetNumber(std::string_view name, int32_t number);

  // True when values were set since the key was read or saved.
  bool Changed() const { return changed_; }
  // Writes the whole set of values when it changed: a new file in the same
  // folder as the key's file (where the user's own link leads, when it is
  // one), flushed to disk and renamed over it (mode 0600).
  // False with a message on failure; the old file is then left as it was.
  bool Save(std::string& error);

  // The caption of the box that shows a failure of Open or Save:
  // "読み込みエラー" when the key's file could not be read, else "書き込みエラー"
  // (it could not be written, or its folder was refused).
  static const std::string& FailureCaption(std::string_view error);

  // The file form of a set of values, and back (within the limits above);
  // exposed for tests.
  struct Value {
    std::string name;
    Kind kind = Kind::Text;
    std::string text;
    int32_t number = 0;
  };
  static std::string Format(const std::vector<Value>& values);
  static std::vector<Value> Parse(std::string_view content);

 private:
  Value* FindValue(std::string_view name);
  const Value* FindValue(std::string_view name) const;
  void Put(std::string_view name, Kind kind, std::string_view text, int32_t number);

  std::vector<Value> values_;
  std::string folder_;
  std::string path_;
  bool open_ = false;
  bool changed_ = false;
};

}  // namespace plat
