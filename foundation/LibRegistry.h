#pragma once
// Access to the current user's options keys in the registry's manner, on the
// options store. Writes are kept in memory and reach the disk, whole and
// atomically, when the key is closed (CloseKey, or the destructor).
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/OptionsStore.h"

using HKEY = uintptr_t;
constexpr HKEY HKEY_CURRENT_USER = 0x80000001u;

// Raised by the reads and writes of TRegistry; the message is CP932 text.
class ERegistryException : public std::runtime_error {
 public:
  explicit ERegistryException(const std::string& message) : std::runtime_error(message) {}
};

class TRegistry {
 public:
  TRegistry() = default;
  // Closes the key; unsaved writes are stored, a failure to store them is lost
  // here (call CloseKey to learn of it).
  virtual ~TRegistry();
  TRegistry(const TRegistry&) = delete;
  TRegistry& operator=(const TRegistry&) = delete;

  HKEY RootKey() const { return rootKey_; }
  // Closes the open key (as CloseKey) and sets the root for the next open.
  // Only HKEY_CURRENT_USER holds keys.
  void SetRootKey(HKEY root);

  // Opens the key path below the root ("Software\Tabulo\<Name>"), creating it
  // when canCreate is true; any key open before is closed first. When the
  // key's file cannot be read, the writes that follow raise that failure.
  bool OpenKey(std::string_view key, bool canCreate);
  // Stores the writes made since the open and closes the key. The key is
  // closed also when storing fails, which raises ERegistryException naming
  // the key's file.
  void CloseKey();

  // False when no key is open.
  bool ValueExists(std::string_view name) const;
  // The value must be a number; true when it is not 0.
  bool ReadBool(std::string_view name) const;
  // The value must be a text; read up to its first NUL; a missing value is the
  // empty text.
  std::string ReadString(std::string_view name) const;
  // Stored up to the first NUL of the text.
  void WriteString(std::string_view name, std::string_view value);
  // Stored as the number 1 or 0.
  void WriteBool(std::string_view name, bool value);

 private:
  [[noreturn]] void RaiseWriteFailure(std::string_view name) const;

  HKEY rootKey_ = HKEY_CURRENT_USER;
  plat::OptionsStore store_;
  // Why the last open failed; empty after a successful one.
  std::string openError_;
};

// The registry with reads that never fail: a missing or unreadable value, or
// no open key, gives the caller's default.
class TRegistryEx : public TRegistry {
 public:
  bool ReadBoolDef(std::string_view name, bool def) const;
  std::string ReadStringDef(std::string_view name, std::string_view def) const;
};
