// The system folder from the environment, and the reasons a folder cannot be used.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "foundation/LibSystem.h"
#include "tests/support/TestSupport.h"

namespace {

// Sets or clears an environment variable for one test and puts it back after.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value)
      setenv(name, value->c_str(), 1);
    else
      unsetenv(name);
  }
  ~ScopedEnv() {
    if (old_)
      setenv(name_, old_->c_str(), 1);
    else
      unsetenv(name_);
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

TEST(LibSystem, SystemDirWithoutTrailingSlash) {
  struct Case {
    std::optional<std::string> systemDir, home;
    std::string want;
  };
  const Case cases[] = {
      {"/opt/tabulo/lib", "/home/u", "/opt/tabulo/lib"},
      {"/opt/tabulo/lib/", "/home/u", "/opt/tabulo/lib"},
      {"/opt/tabulo/lib//", std::nullopt, "/opt/tabulo/lib"},
      {std::nullopt, "/home/u", "/home/u/.local/lib"},
      {std::nullopt, "/home/u/", "/home/u/.local/lib"},
      {"/home/\xE8\xA1\xA8/lib", "/home/u", SJ("/home/表/lib")},  // UTF-8 outside, code page 932 inside
  };
  for (const auto& c : cases) {
    ScopedEnv dir("TABULO_SYSTEM_DIR", c.systemDir);
    ScopedEnv home("HOME", c.home);
    std::string error = "untouched";
    EXPECT_EQ(GetSystemDir(&error), c.want) << c.systemDir.value_or("(unset)");
    EXPECT_EQ(error, "untouched");
  }
}

TEST(LibSystem, UnusableFolderIsAFailureWithAReason) {
  struct Case {
    std::optional<std::string> systemDir, home;
  };
  const Case cases[] = {
      {"", "/home/u"},                  // empty
      {"lib", "/home/u"},               // relative
      {"./lib", "/home/u"},             // relative
      {"/", "/home/u"},                 // the root of the file system
      {"///", "/home/u"},               // the same
      {std::nullopt, std::nullopt},     // no home folder
      {std::nullopt, "home/u"},         // a relative home folder
      {"/tmp/\xF0\x9F\x98\x80", "/h"},  // a character code page 932 lacks
  };
  for (const auto& c : cases) {
    ScopedEnv dir("TABULO_SYSTEM_DIR", c.systemDir);
    ScopedEnv home("HOME", c.home);
    std::string error;
    EXPECT_EQ(GetSystemDir(&error), "") << c.systemDir.value_or("(unset)");
    EXPECT_FALSE(error.empty()) << c.systemDir.value_or("(unset)");
  }
  ScopedEnv dir("TABULO_SYSTEM_DIR", "");
  EXPECT_EQ(GetSystemDir(), "");  // the reason is optional
}

}  // namespace
