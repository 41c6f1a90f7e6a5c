#pragma once
// The editorial tools: the term they hand to the editor, the term list's current row and the term
// files in the data folder. The main window's hidden tools bar calls these.
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>

#include "store/Query.h"
#include "tools/TermLineParsing.h"

namespace core {

class Handbook;

// The input of the sifting, also where the last update's document is copied: 1.txt in the data
// folder. The sifting writes its output to 2.txt beside it.
std::filesystem::path TermInputFile();
std::filesystem::path TermOutputFile();

// Headword, origin and description last parsed by a tool (Windows-1251); they pre-fill the editor
// when an article is added.
struct PendingTerm {
  std::string headword;
  std::string origin;
  std::string description;
};

class EditorialTools {
 public:
  // Its look-up is a statement object on the handbook's connection: make the tools on the
  // window's thread once the handbook is attached.
  explicit EditorialTools(Handbook& handbook);
  EditorialTools(const EditorialTools&) = delete;
  EditorialTools& operator=(const EditorialTools&) = delete;

  // The term handed to the editor.
  const PendingTerm& Pending() const { return pendingTerm_; }
  void SetPending(PendingTerm term) { pendingTerm_ = std::move(term); }

  // A pasted line split into the pending term; a line that fits no shape leaves it as it was.
  void ParseIntoPending(std::string_view line);

  // Writes the pending origin into ETIOLOGY of the term list's current row (its change mark stays)
  // and keeps it at once (commit retaining). False, with nothing written, when the list has no row.
  bool StorePendingOrigin();

  // Sifts TermInputFile() into TermOutputFile() with the exact-headword look-up, parsing into the
  // pending term.
  void SiftTermFile(tools::TermLineParser parse);

 private:
  Handbook& handbook_;
  PendingTerm pendingTerm_;
  store::Query headwordLookup_;
};

}  // namespace core
