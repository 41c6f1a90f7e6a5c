// main() for the main-window tests: the plain application object, as in the program, where
// nothing catches what a handler lets through, so such an error fails the test that caused it.
#include <QApplication>

#include <gtest/gtest.h>

#include "tests/support/TestScreen.h"

int main(int argc, char** argv) {
  testing_support::UseTestScreen();
  QApplication application(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
