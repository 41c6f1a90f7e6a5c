/*
 * Fills a test's folder with the built executable, its html folder and Translit.tlt, all taken
 * from beside KORVAND_EXECUTABLE, and then the demo handbook.
 */
#include "tests/desktop/ProgramCopy.h"

#include <filesystem>

#include "tests/support/HandbookDatabase.h"

namespace desktop_testing {

void CopyProgramWithDemoHandbook(const testing_support::TempDir& dir) {
  const std::filesystem::path program = KORVAND_EXECUTABLE;
  // Throws if the copy already exists, so each folder takes one call.
  std::filesystem::copy_file(program, dir.path() / "Korvand");
  std::filesystem::copy(program.parent_path() / "html", dir.path() / "html", std::filesystem::copy_options::recursive);
  std::filesystem::copy_file(program.parent_path() / "Translit.tlt", dir.path() / "Translit.tlt");
  testing_support::MakeDemoHandbookDatabase(dir, "DB/HANDBOOK.GDB");
}

}  // namespace desktop_testing
