// main() for the main-window tests: the program's own application object, so errors that escape
// a handler take the same road as in the program.
#include <gtest/gtest.h>

#include "app/HandbookApplication.h"
#include "tests/support/TestScreen.h"

int main(int argc, char** argv) {
  testing_support::UseTestScreen();
  app::HandbookApplication application(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
