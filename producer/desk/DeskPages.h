#pragma once
// The desk's pages as HTML (UTF-8), rendered on the server: no page needs a script. Every value
// from outside passes through article::EscapeHtml; each form carries the session's form token.
#include <optional>
#include <string>
#include <vector>

#include "producer/desk/DeskReading.h"
#include "producer/desk/Editors.h"

namespace producer::desk {

struct PageFrame {
  std::string title;
  std::string editor;     // empty on the login page
  std::string formToken;  // for the log-out form
};

std::string DeskPage(const PageFrame& frame, const std::string& body);
std::string DeskStyleSheet();

std::string LoginBody(const std::string& message, const std::string& name);
std::string InboxBody(const std::vector<InboxRow>& rows, const InboxFilter& filter, const std::vector<Category>& categories);
std::string SetBody(int setId, const std::vector<ReceivedForReview>& terms);
std::string TermBody(const ReceivedForReview& term, const std::vector<Category>& categories,
                     const std::string& formToken, const std::string& message);
std::string PublicationBody(const Unpublished& next, const std::vector<Publication>& publications,
                            const std::vector<JournalEntry>& publishedBy, const std::string& formToken,
                            const std::string& message);
std::string JournalBody(const std::vector<JournalEntry>& entries);

}  // namespace producer::desk
