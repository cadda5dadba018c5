// Entry point of the GoogleTest programs.
#include <gtest/gtest.h>

#include "tests/support/TestSupport.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  if (!SetUpPrivateFolders()) return 2;
  return RUN_ALL_TESTS();
}
