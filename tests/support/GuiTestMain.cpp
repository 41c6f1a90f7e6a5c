// main() for test programs that drive real widgets: one QApplication for the whole run.
#include <QApplication>

#include <gtest/gtest.h>

#include "tests/support/TestScreen.h"

int main(int argc, char** argv) {
  testing_support::UseTestScreen();
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
