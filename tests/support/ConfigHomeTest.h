#pragma once
// A test fixture whose options store lives in a fresh folder of its own.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/support/TestSupport.h"

inline constexpr const char* kOptionsKey = "Software\\Tabulo\\Options";

class ConfigHomeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* old = std::getenv("XDG_CONFIG_HOME");
    saved_ = old ? old : "";
    home_ = MakeTestDir("config");
    setenv("XDG_CONFIG_HOME", home_.c_str(), 1);
  }
  void TearDown() override { setenv("XDG_CONFIG_HOME", saved_.c_str(), 1); }
  std::string Folder() const { return home_ + "/Tabulo"; }
  std::string KeyFile() const { return Folder() + "/Options"; }
  // The options folder as the program makes it: only the user may use it.
  void MakeFolder() const {
    std::filesystem::create_directories(Folder());
    std::filesystem::permissions(Folder(), std::filesystem::perms::owner_all);
  }

  std::string home_, saved_;
};
