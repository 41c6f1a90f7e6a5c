#pragma once
// An article on paper or in a file: read by its key with its category's name, laid out as a page
// (ArticlePage), and printed or saved as PDF or HTML.
#include <QString>

#include <cstdint>
#include <optional>
#include <string>

class QPagedPaintDevice;

namespace store {
class Database;
}

namespace cards {

// The page of the article with key `key`, UTF-8; nullopt when the handbook no longer holds it.
std::optional<std::string> ArticlePageOf(store::Database& database, std::int32_t key);

// How a file name asks for the article: "PDF" for *.pdf, else HTML.
enum class PageFormat { Pdf, Html };
PageFormat PageFormatOf(const QString& fileName);

// Writes the page; throws std::runtime_error when the file cannot be written.
void SavePage(const std::string& pageUtf8, const QString& fileName, PageFormat format);

// Lays the page out on `device` (a printer); A4 margins as the printer has them.
void PrintPage(const std::string& pageUtf8, QPagedPaintDevice& device);

}  // namespace cards
