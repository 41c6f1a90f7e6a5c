#pragma once
// A program folder for a benchmark: DB/HANDBOOK.GDB linked to the large handbook, in the
// temporary folder, named after the process; and the size label of a handbook.
#include <unistd.h>

#include <filesystem>
#include <string>

namespace bench {

inline std::string ProgramFolderFor(const std::filesystem::path& file) {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("korvand-budget-" + std::to_string(getpid()));
  std::filesystem::create_directories(folder / "DB");
  std::filesystem::create_symlink(std::filesystem::absolute(file), folder / "DB" / "HANDBOOK.GDB");
  return folder.string() + "/";
}

inline std::string Size(int terms) {
  return terms >= 1000000 ? std::to_string(terms / 1000000) + "M" : std::to_string(terms / 1000) + "k";
}

}  // namespace bench
