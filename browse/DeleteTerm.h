#pragma once
// Ctrl+Delete in the term grid: after the person's OK, the term that was current when the keys
// were pressed is deleted by its key and the deletion is made durable at once.
namespace core {
class Handbook;
}

namespace browse {

inline constexpr const char* kDeleteQuestion = "Delete record?";

// Returns whether the term was deleted. Nothing happens on an empty list or on Cancel. The list
// may move while the question is up: the term asked about is the one deleted, wherever it stands.
// A delete the server rejects throws DatabaseError and leaves the row in the list.
bool DeleteCurrentTerm(core::Handbook& handbook);

}  // namespace browse
