#include "cards/ArticleEditing.h"

#include <cstdint>
#include <exception>
#include <optional>
#include <string>

#include "cards/ArticleEditor.h"
#include "core/EditorialTools.h"
#include "core/Handbook.h"
#include "platform/MessageBoxes.h"
#include "store/Database.h"
#include "store/Query.h"
#include "store/Records.h"
#include "store/Statements.h"
#include "text/Format.h"
#include "text/KorStrUtils.h"
#include "text/MessageExcerpt.h"

namespace cards {
namespace {

std::string StoredText(const store::Query& query, std::string_view column) {
  return text::TrimTrailingBlanks(query.FieldByName(column).AsView());
}

}  // namespace

void AddArticle(ArticleEditor& editor, const core::PendingTerm& pending) {
  core::Handbook& handbook = editor.Handbook();
  const int section = handbook.CurrentSection();
  editor.SetFields(pending.headword, pending.origin, pending.description);
  // The editor comes back with everything typed until the article is stored or the user leaves.
  while (editor.ShowModal() == EditorResult::Ok) {
    const std::string headword = text::CapitalizeFirst(editor.Headword());
    const std::string origin = editor.Origin();
    const std::string description = editor.Description();
    try {
      handbook.AddTerm(section, headword, origin, description);
    } catch (const std::exception&) {
      platform::Boxes().ShowMessage(
          text::MessageExcerpt(text::Format(store::statements::InsertLocalTerm, {headword, origin, description, section})) +
          "\n");
      continue;
    }
    handbook.Connection().CommitRetaining();
    return;
  }
}

void EditCurrentArticle(ArticleEditor& editor) {
  core::Handbook& handbook = editor.Handbook();
  // The list may move while the editor is up (a transfer re-lists it, the person clicks another
  // row): the save goes to the article the editor was opened for.
  const std::optional<std::int32_t> key = handbook.CurrentKey();
  if (!key) return;
  const store::Query& termList = handbook.TermList();
  editor.SetFields(StoredText(termList, "EUPHEMIZM"), StoredText(termList, "ETIOLOGY"),
                   StoredText(termList, "DESCRIPTION"));
  // As in adding: a write the database refuses brings the editor back with everything typed.
  while (editor.ShowModal() == EditorResult::Ok) {
    try {
      handbook.WriteTerm(*key, {{"EUPHEMIZM", text::CapitalizeFirst(editor.Headword())},
                                {"ETIOLOGY", editor.Origin()},
                                {"DESCRIPTION", editor.Description()},
                                {"CHANGED", store::ChangeMarkText(store::ChangeMark::EditedLocally)}});
    } catch (const std::exception& error) {
      platform::Boxes().ShowError(error.what());
      continue;
    }
    return;
  }
}

}  // namespace cards
