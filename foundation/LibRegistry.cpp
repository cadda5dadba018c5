// TRegistry on the options store: typed reads and writes that throw ERegistryException, saving when the key closes.
#include "foundation/LibRegistry.h"

#include "platform/SysText.h"

namespace {

// "Width" and a message give "'Width' message".
std::string Quoted(std::string_view name, const std::string& message) {
  return "'" + std::string(name) + "' " + message;
}

// With no NUL, find gives npos and the whole text is kept.
std::string UpToNul(std::string_view s) { return std::string(s.substr(0, s.find('\0'))); }

}  // namespace

TRegistry::~TRegistry() {
  // Unlike CloseKey, a failed save is dropped here, so the destructor never throws.
  if (!store_.IsOpen()) return;
  std::string error;
  store_.Save(error);
  store_.Close();
}

void TRegistry::SetRootKey(HKEY root) {
  CloseKey();
  rootKey_ = root;
}

// A CloseKey that throws here leaves the previous openError_ in place and opens nothing.
bool TRegistry::OpenKey(std::string_view key, bool canCreate) {
  CloseKey();
  openError_.clear();
  // Any other root fails with openError_ empty, so later writes name the value instead.
  if (rootKey_ != HKEY_CURRENT_USER) return false;
  return store_.Open(key, canCreate, openError_);
}

void TRegistry::CloseKey() {
  if (!store_.IsOpen()) return;
  std::string error;
  bool saved = store_.Save(error);
  // The key is closed before the exception, so a failed save never leaves it open.
  store_.Close();
  if (!saved) throw ERegistryException(error);
}

// A write without an open key. When the open failed on the key's file, that
// failure is what the user needs to hear, not the name of the first value.
void TRegistry::RaiseWriteFailure(std::string_view name) const {
  if (!openError_.empty()) throw ERegistryException(openError_);
  throw ERegistryException(Quoted(name, JText("のデータ設定に失敗しました")));
}

bool TRegistry::ValueExists(std::string_view name) const { return store_.IsOpen() && store_.Exists(name); }

bool TRegistry::ReadBool(std::string_view name) const {
  // A missing value is an error here, unlike ReadString, which gives the empty text.
  if (!store_.IsOpen() || !store_.Exists(name))
    throw ERegistryException(Quoted(name, JText("のデータ取得に失敗しました")));
  int32_t n = 0;
  if (!store_.GetNumber(name, n)) throw ERegistryException(Quoted(name, JText("のデータ型が不正です")));
  return n != 0;
}

std::string TRegistry::ReadString(std::string_view name) const {
  if (!store_.IsOpen()) throw ERegistryException(Quoted(name, JText("のデータ取得に失敗しました")));
  if (!store_.Exists(name)) return {};
  std::string text;
  if (!store_.GetText(name, text)) throw ERegistryException(Quoted(name, JText("のデータ型が不正です")));
  return UpToNul(text);
}

void TRegistry::WriteString(std::string_view name, std::string_view value) {
  if (!store_.SetText(name, UpToNul(value))) RaiseWriteFailure(name);
}

void TRegistry::WriteBool(std::string_view name, bool value) {
  if (!store_.SetNumber(name, value ? 1 : 0)) RaiseWriteFailure(name);
}

bool TRegistryEx::ReadBoolDef(std::string_view name, bool def) const {
  try {
    // ValueExists covers no open key and a missing value; the catch turns a value of the wrong
    // type into def.
    return ValueExists(name) ? ReadBool(name) : def;
  } catch (...) {
    return def;
  }
}

std::string TRegistryEx::ReadStringDef(std::string_view name, std::string_view def) const {
  try {
    return ValueExists(name) ? ReadString(name) : std::string(def);
  } catch (...) {
    return std::string(def);
  }
}
