// The search index as a build of the program with another dictionary of the stored texts makes
// it: this executable links the dictionary made from OtherDictionary.sql in place of the demo
// handbook's. Brings the index in FOLDER in step with the handbook and prints the headwords found
// for WORD, read back with that same dictionary, one a line (UTF-8).
// Usage: handbook_other_dictionary_index HANDBOOK.GDB FOLDER WORD
#include <cstdio>
#include <exception>

#include "tests/search/SearchTesting.h"

int main(int argc, char** argv) {
  if (argc != 4) return 2;
  try {
    search_testing::SyncOnce(argv[1], argv[2]);
    for (const std::string& headword : search_testing::Headwords(search_testing::Find(argv[2], argv[3])))
      std::printf("%s\n", headword.c_str());
    return 0;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "%s\n", error.what());
    return 1;
  }
}
