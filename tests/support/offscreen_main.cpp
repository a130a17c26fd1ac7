// Test main for programs that touch the Qt stand-in: without a display they
// run on Qt's offscreen platform (CTest also runs them at build time to list
// their tests, where no environment of ours applies).

#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
