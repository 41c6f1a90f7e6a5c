#pragma once
// Adding and editing articles through the editor. Both keep a stored change at once (commit
// retaining): a crash later in the run must not take the user's article with it.
namespace core {
struct PendingTerm;
}

namespace cards {

class ArticleEditor;

// "Добавить статью": the editor pre-filled with the editorial tools' pending term (left as it
// is); on "Сохранить" (which takes only a headword and a description the handbook can hold) a new
// row marked "*" in currentCategory. A statement the database rejects is shown as a plain
// message, nothing is stored and the editor comes back with what was typed.
void AddArticle(ArticleEditor& editor, const core::PendingTerm& pending);

// "Редактировать статью": the editor on the term list's current row; on "Сохранить" that article,
// found by the key it had when the editor opened, rewritten and marked "+", wherever the list
// stands by then. An empty list has no row to edit, so nothing happens. A write the database
// refuses, or an article gone meanwhile, is shown in the standard error box, the row stays as it
// was and the editor comes back with what was typed.
void EditCurrentArticle(ArticleEditor& editor);

}  // namespace cards
