#pragma once
// A program folder for a benchmark: DB/HANDBOOK.GDB linked to the large handbook, in the
// temporary folder, named after the process; a budget program's arguments; the size label of a
// handbook.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

namespace bench {

inline std::string ProgramFolderFor(const std::filesystem::path& file) {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("korvand-budget-" + std::to_string(getpid()));
  std::filesystem::create_directories(folder / "DB");
  std::filesystem::create_symlink(std::filesystem::absolute(file), folder / "DB" / "HANDBOOK.GDB");
  return folder.string() + "/";
}

// The arguments of a budget program, `<handbook> <terms> [repetitions]`; nullopt after printing its
// usage line.
struct BudgetArguments {
  std::filesystem::path file;
  int terms = 0;
  int repetitions = 5;
};
inline std::optional<BudgetArguments> ReadBudgetArguments(int argc, char** argv, const char* program) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s <handbook> <terms> [repetitions]\n", program);
    return std::nullopt;
  }
  // Measured without a display, unless one is asked for.
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  return BudgetArguments{argv[1], std::atoi(argv[2]), argc > 3 ? std::atoi(argv[3]) : 5};
}

inline std::string Size(int terms) {
  return terms >= 1000000 ? std::to_string(terms / 1000000) + "M" : std::to_string(terms / 1000) + "k";
}

}  // namespace bench
