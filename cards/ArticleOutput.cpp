/*
 * Looks up an article by its key, lays it out as a whole page and puts that page on paper or into
 * a file. ArticlePageOf runs two queries on one store::Query: the term row first, then its
 * category name, and hands both to BuildArticlePage. The UTF-8 page it returns goes to SavePage,
 * either as raw bytes for HTML or through a QPrinter for PDF. PageFormatOf picks between the two
 * from the file name, and PrintPage does the layout for any paged device.
 */
#include "cards/ArticleOutput.h"

#include <QFile>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QTextDocument>

#include <stdexcept>

#include "cards/ArticlePage.h"
#include "store/Query.h"
#include "store/Records.h"

namespace cards {
namespace {

constexpr std::string_view kTermByKey = "select * from EUPHEMIZMS where EUPH_UID = ?";
constexpr std::string_view kCategoryByKey = "select SECTION_NAME from SECTIONS where SECTION_UID = ?";

}  // namespace

// Both look-ups share one Query, so each SetSQL/Open replaces the result of the one before it.
std::optional<std::string> ArticlePageOf(store::Database& database, std::int32_t key) {
  store::Query lookup(database);
  lookup.SetSQL(std::string(kTermByKey));
  lookup.Open({std::to_string(key)});
  if (lookup.RecordCount() == 0) return std::nullopt;
  // The term is copied out here because the next Open drops its row.
  const store::TermRecord term = store::ReadTermRecord(lookup);
  lookup.SetSQL(std::string(kCategoryByKey));
  lookup.Open({std::to_string(term.sectionUid)});
  // A section key with no matching row gives an empty category rather than failing the page.
  const std::string category = lookup.RecordCount() > 0 ? lookup.FieldByName("SECTION_NAME").AsString() : "";
  return BuildArticlePage(term, category);
}

PageFormat PageFormatOf(const QString& fileName) {
  // The suffix test ignores case, so "Notes.PDF" gives Pdf. "notes.htm" and a bare "pdf" without
  // the dot both give Html.
  return fileName.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive) ? PageFormat::Pdf : PageFormat::Html;
}

void SavePage(const std::string& pageUtf8, const QString& fileName, PageFormat format) {
  if (format == PageFormat::Html) {
    QFile file(fileName);
    // The UTF-8 bytes are written unchanged. A failed open, a short write or a failed flush throws
    // with QFile's own error text.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(pageUtf8.data(), static_cast<qint64>(pageUtf8.size())) != static_cast<qint64>(pageUtf8.size()) ||
        !file.flush())
      throw std::runtime_error(file.errorString().toStdString());
    return;
  }
  // QPrinter reports nothing when its file cannot be made: try the file first.
  {
    // The probe is scoped so its handle closes before QPrinter opens the same file. Opening it
    // truncates whatever was there.
    QFile probe(fileName);
    if (!probe.open(QIODevice::WriteOnly | QIODevice::Truncate)) throw std::runtime_error(probe.errorString().toStdString());
  }
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(fileName);
  printer.setPageSize(QPageSize(QPageSize::A4));
  // A4 with 20 mm on every side.
  printer.setPageMargins(QMarginsF(20, 20, 20, 20), QPageLayout::Millimeter);
  PrintPage(pageUtf8, printer);
}

void PrintPage(const std::string& pageUtf8, QPagedPaintDevice& device) {
  QTextDocument document;
  // The size is passed explicitly because the page is a byte string, not a C string.
  document.setHtml(QString::fromUtf8(pageUtf8.data(), static_cast<qsizetype>(pageUtf8.size())));
  // The headword names the print job, and a PDF's title.
  if (auto* printer = dynamic_cast<QPrinter*>(&device))
    printer->setDocName(document.metaInformation(QTextDocument::DocumentTitle));
  // print breaks the document into pages for the device's page size and margins.
  document.print(&device);
}

}  // namespace cards
