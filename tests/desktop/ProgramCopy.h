#pragma once
// The built program copied as a whole into a test's folder (the executable, its html/ page and the
// transliteration table) with the demo handbook beside it, so that it runs on a handbook of the
// test's own.
#include "tests/support/TempDir.h"

namespace desktop_testing {

void CopyProgramWithDemoHandbook(const testing_support::TempDir& dir);

}  // namespace desktop_testing
