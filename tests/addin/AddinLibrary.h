/*
 * Loads the add-in library once for each test suite, as the spreadsheet does, and unloads it after
 * the suite. Its three exports are looked up into static function pointers that every test of the
 * suite shares. SetUp fails each test when the library or any export is missing, so test bodies
 * can call start, getDsp and getAns without checks. Result gives a marked buffer and its length to
 * hand to an export, and StoreExePath writes the INIT_ExePath option the library is given.
 */
#pragma once
// The built add-in library loaded with dlopen, as the spreadsheet loads it.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "platform/OptionsStore.h"

using StartFn = int32_t (*)(const char*, char*, int32_t*);
using GetDspFn = int32_t (*)(const char*, char*, int32_t*, int32_t);
using GetAnsFn = int32_t (*)(const char*, const char*, double*, char*, int32_t*);

class AddinLibrary : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    handle = dlopen(TABULO_ADDIN_PATH, RTLD_NOW | RTLD_LOCAL);
    // If dlopen fails, the export pointers stay null, and SetUp fails every test of the suite.
    if (handle == nullptr) return;
    start = reinterpret_cast<StartFn>(dlsym(handle, "TabuloStart"));
    getDsp = reinterpret_cast<GetDspFn>(dlsym(handle, "TabuloGetDsp"));
    getAns = reinterpret_cast<GetAnsFn>(dlsym(handle, "TabuloGetAns"));
  }
  static void TearDownTestSuite() {
    if (handle != nullptr) dlclose(handle);
    handle = nullptr;
  }
  void SetUp() override {
    ASSERT_NE(handle, nullptr) << dlerror();
    ASSERT_TRUE(start && getDsp && getAns);
  }

  // A result buffer of 256 bytes, filled with a marker so untouched bytes show.
  struct Result {
    std::string buf = std::string(256, '#');
    int32_t len = 256;
    // Text stops at the first null byte; if no null byte was written, find gives npos and all 256
    // bytes are returned.
    std::string Text() const { return buf.substr(0, buf.find('\0')); }
    // Untouched is true only when neither a byte nor the length was changed by the call.
    bool Untouched() const { return buf == std::string(256, '#') && len == 256; }
  };

  static void StoreExePath(const std::string& path) {
    plat::OptionsStore store;
    std::string error;
    ASSERT_TRUE(store.Open("Software\\Tabulo\\Options", true, error)) << error;
    store.SetText("INIT_ExePath", path);
    ASSERT_TRUE(store.Save(error)) << error;
  }

  static inline void* handle = nullptr;
  static inline StartFn start = nullptr;
  static inline GetDspFn getDsp = nullptr;
  static inline GetAnsFn getAns = nullptr;
};
