#pragma once
// A test's own user data folder: XDG_DATA_HOME points at `base`, whose Korvand/Tessaly/ holds the
// shipped transliteration table, and the text utilities start on that folder as the program
// starts them; they end, and the variable is put back, with the object.
#include <filesystem>

#include "tests/support/ScopedEnvironment.h"
#include "text/TextUtilities.h"

namespace testing_support {

class UserDataFolder {
 public:
  explicit UserDataFolder(const std::filesystem::path& base) {
    environment_.Set("XDG_DATA_HOME", base.string());
    const std::filesystem::path folder = base / "Korvand" / "Tessaly";
    std::filesystem::create_directories(folder);
    std::filesystem::copy_file(std::filesystem::path(HANDBOOK_SOURCE_DIR) / "data" / "Translit.tlt",
                               folder / "Translit.tlt");
    text::InitializeTextUtilities(folder);
  }
  ~UserDataFolder() { text::FinalizeTextUtilities(); }
  UserDataFolder(const UserDataFolder&) = delete;
  UserDataFolder& operator=(const UserDataFolder&) = delete;

 private:
  ScopedEnvironment environment_;
};

}  // namespace testing_support
