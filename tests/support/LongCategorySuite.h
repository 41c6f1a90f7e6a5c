#pragma once
// A test suite over one long category, made once for the whole suite: a handbook of thousands of
// terms takes a while to write.
#include <gtest/gtest.h>

#include "tests/support/HandbookDatabase.h"

namespace testing_support {

template <int Terms, int Tail>
class LongCategorySuite : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { handbook_ = new LongCategoryHandbook(Terms, Tail); }
  static void TearDownTestSuite() {
    delete handbook_;
    handbook_ = nullptr;
  }

  static inline LongCategoryHandbook* handbook_ = nullptr;
};

}  // namespace testing_support
