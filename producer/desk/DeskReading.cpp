/*
 * Reads what the desk pages show from the producer database: the inbox of change sets, a set's
 * terms beside their published versions, the categories, the publications, and the size of what
 * awaits publication. Text is stored in CP1251 and converted to UTF-8 on the way out; filter text
 * is converted the other way before it reaches a query. Each function opens its own store::Query,
 * binds values to the ? marks in order, and turns the rows into the plain structs of
 * DeskReading.h.
 */
#include "producer/desk/DeskReading.h"

#include "producer/ProducerDatabase.h"
#include "store/Database.h"
#include "store/Query.h"
#include "text/Cp1251.h"

namespace producer::desk {
namespace {

std::string Utf8(const store::Query& query, const char* column) {
  return text::Cp1251ToUtf8(query.FieldByName(column).AsString());
}

// A null column becomes nullopt rather than a number.
std::optional<int> Number(const store::Query& query, const char* column) {
  if (query.FieldByName(column).IsNull()) return std::nullopt;
  return query.FieldByName(column).AsInteger();
}

// The engine's timestamp text, "2026-12-14 05:44:33.0000", to the second.
std::string Moment(const store::Query& query, const char* column) { return query.FieldByName(column).AsString().substr(0, 19); }

// A correction inherits the published article's category. A new article's category stays nullopt
// until the editor picks one in the decision form.
ReceivedForReview ReadReviewRow(const store::Query& query) {
  ReceivedForReview row;
  row.setId = query.FieldByName("SET_ID").AsInteger();
  row.termNo = query.FieldByName("TERM_NO").AsInteger();
  row.readerKey = Number(query, "READER_UID");
  row.proposed = {Utf8(query, "EUPHEMIZM"), Utf8(query, "ETIOLOGY"), Utf8(query, "DESCRIPTION"), std::nullopt};
  row.publishedKey = Number(query, "PUBLISHED_KEY");
  if (row.publishedKey) {
    row.published = Article{Utf8(query, "P_EUPHEMIZM"), Utf8(query, "P_ETIOLOGY"), Utf8(query, "P_DESCRIPTION"),
                            Number(query, "P_SECTION")};
    row.proposed.category = row.published->category;
  }
  row.decision = query.FieldByName("DECISION").AsString();
  return row;
}

// The text ends with "e.EUPH_UID < ". Callers append kFirstReaderKey right after it, then their
// where clause. The join therefore matches only keys below kFirstReaderKey; a key at or above it
// leaves every P_ column null, and the row reads as a new article.
constexpr const char* kReviewSelect =
    "select r.SET_ID, r.TERM_NO, r.EUPH_UID as READER_UID, r.EUPHEMIZM, r.ETIOLOGY, r.DESCRIPTION, r.DECISION, "
    "e.EUPH_UID as PUBLISHED_KEY, e.EUPHEMIZM as P_EUPHEMIZM, e.ETIOLOGY as P_ETIOLOGY, "
    "e.DESCRIPTION as P_DESCRIPTION, e.SECTION_UID as P_SECTION "
    "from RECEIVED_TERMS r left join EUPHEMIZMS e on e.EUPH_UID = r.EUPH_UID and e.EUPH_UID < ";

}  // namespace

std::vector<InboxRow> ReadInbox(store::Database& database, const InboxFilter& filter, int most) {
  // "where 1 = 1" lets each filter begin with " and ". A set counts one term per RECEIVED_TERMS
  // row, and a null DECISION counts as undecided. Example: a set of 3 terms with one decided shows
  // 3 and 2. A set whose undecided sum is 0 is dropped by the having clause when undecidedOnly is
  // set.
  std::string sql =
      "select first " + std::to_string(most) +
      " s.SET_ID, cast(s.RECEIVED_AT as varchar(24)) as RECEIVED, s.SENDER, count(*) as TERMS, "
      "sum(case when t.DECISION is null then 1 else 0 end) as UNDECIDED "
      "from CHANGE_SETS s join RECEIVED_TERMS t on t.SET_ID = s.SET_ID where 1 = 1";
  store::ParameterValues values;
  if (filter.category) {
    // A set matches when any of its terms points to a published article in that category. Terms
    // for new articles join no row, so they never match.
    sql += " and exists (select 1 from RECEIVED_TERMS r join EUPHEMIZMS e on e.EUPH_UID = r.EUPH_UID "
           "where r.SET_ID = s.SET_ID and e.SECTION_UID = ?)";
    // Parameters go in the order of their ? marks: the category first, then the search text three
    // times.
    values.push_back(std::to_string(*filter.category));
  }
  if (!filter.text.empty()) {
    sql += " and exists (select 1 from RECEIVED_TERMS r where r.SET_ID = s.SET_ID and "
           "(r.EUPHEMIZM containing ? or r.ETIOLOGY containing ? or r.DESCRIPTION containing ?))";
    // The search text is converted to CP1251 to match the stored columns. The same text fills all
    // three ? marks, so a hit in the headword, origin or description is enough.
    const std::string text = text::Utf8ToCp1251(filter.text);
    values.insert(values.end(), {text, text, text});
  }
  sql += " group by s.SET_ID, s.RECEIVED_AT, s.SENDER";
  if (filter.undecidedOnly) sql += " having sum(case when t.DECISION is null then 1 else 0 end) > 0";
  // The newest set comes first by id, and "first N" keeps at most `most` sets.
  sql += " order by s.SET_ID desc";
  store::Query query(database);
  query.SetSQL(sql);
  query.Open(values);
  std::vector<InboxRow> rows;
  for (query.First(); !query.Eof(); query.Next())
    rows.push_back({query.FieldByName("SET_ID").AsInteger(), Moment(query, "RECEIVED"), Utf8(query, "SENDER"),
                    query.FieldByName("TERMS").AsInteger(), query.FieldByName("UNDECIDED").AsInteger()});
  return rows;
}

std::vector<ReceivedForReview> ReadSetTerms(store::Database& database, int setId) {
  store::Query query(database);
  query.SetSQL(std::string(kReviewSelect) + std::to_string(kFirstReaderKey) + " where r.SET_ID = ? order by r.TERM_NO");
  query.Open({std::to_string(setId)});
  std::vector<ReceivedForReview> rows;
  for (query.First(); !query.Eof(); query.Next()) rows.push_back(ReadReviewRow(query));
  return rows;
}

std::optional<ReceivedForReview> ReadReceivedTerm(store::Database& database, int setId, int termNo) {
  store::Query query(database);
  query.SetSQL(std::string(kReviewSelect) + std::to_string(kFirstReaderKey) + " where r.SET_ID = ? and r.TERM_NO = ?");
  query.Open({std::to_string(setId), std::to_string(termNo)});
  // A set and term number with no row gives nullopt.
  if (query.Eof()) return std::nullopt;
  return ReadReviewRow(query);
}

std::vector<Category> ReadCategories(store::Database& database) {
  store::Query query(database);
  query.SetSQL("select SECTION_UID, SECTION_NAME from SECTIONS order by SECTION_UID");
  query.Open();
  std::vector<Category> categories;
  for (query.First(); !query.Eof(); query.Next())
    categories.push_back({query.FieldByName("SECTION_UID").AsInteger(), Utf8(query, "SECTION_NAME")});
  return categories;
}

std::vector<Publication> ReadPublications(store::Database& database, int most) {
  store::Query query(database);
  query.SetSQL("select first " + std::to_string(most) +
               " PUBLICATION_ID, cast(PUBLISHED_AT as varchar(24)) as PUBLISHED, WHAT from PUBLICATIONS order by PUBLICATION_ID desc");
  query.Open();
  std::vector<Publication> publications;
  for (query.First(); !query.Eof(); query.Next())
    publications.push_back({query.FieldByName("PUBLICATION_ID").AsInteger(), Moment(query, "PUBLISHED"), Utf8(query, "WHAT")});
  return publications;
}

Unpublished ReadUnpublished(store::Database& database) {
  store::Query query(database);
  // Categories come from a separate subselect over SECTIONS. Only unpublished articles below
  // kFirstReaderKey are counted. coalesce makes a missing origin or description count 0.
  query.SetSQL(
      "select (select count(*) from SECTIONS where PUBLISHED_AT is null) as CATEGORIES, count(*) as TERMS, "
      "sum(char_length(EUPHEMIZM) + coalesce(char_length(ETIOLOGY), 0) + coalesce(octet_length(DESCRIPTION), 0)) as BYTES "
      "from EUPHEMIZMS where PUBLISHED_AT is null and EUPH_UID < " + std::to_string(kFirstReaderKey));
  query.Open();
  // With no unpublished articles the sum is null, which becomes 0. Otherwise the sum is read as
  // text and parsed with stoll, so it is held as a long long.
  return {query.FieldByName("CATEGORIES").AsInteger(), query.FieldByName("TERMS").AsInteger(),
          query.FieldByName("BYTES").IsNull() ? 0 : std::stoll(query.FieldByName("BYTES").AsString())};
}

}  // namespace producer::desk
