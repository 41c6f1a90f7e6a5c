/*
 * Reads what the producer's database holds as published, and keeps the numbered record of
 * publications. ReadPublishedSince gives every category, with the terms stamped at or after a
 * time. PublicationTimes gives the distinct stamps, to the second, that such a time can usefully
 * name. LatestPublication and RecordPublication read and append PUBLICATIONS rows, whose number
 * changes each time something is published. Terms keyed at or above kFirstReaderKey are left out
 * of both term queries.
 */
#include "producer/PublishedHandbook.h"

#include "producer/ProducerDatabase.h"
#include "producer/TimestampText.h"
#include "store/Database.h"
#include "store/Query.h"
#include "store/SqlExecutor.h"

namespace producer {

PublishedUpdate ReadPublishedSince(store::Database& database, const std::string& since) {
  PublishedUpdate update;
  store::Query query(database);
  // Categories are all sent, ordered by key, whatever their own stamp.
  query.SetSQL("select SECTION_UID, SECTION_NAME from SECTIONS order by SECTION_UID");
  query.Open();
  for (query.First(); !query.Eof(); query.Next()) {
    update.categories.push_back({query.FieldByName("SECTION_UID").AsString(), query.FieldByName("SECTION_NAME").AsString()});
  }
  query.SetSQL(
      "select EUPH_UID, SECTION_UID, EUPHEMIZM, ETIOLOGY, DESCRIPTION from EUPHEMIZMS "
      "where PUBLISHED_AT >= ? and EUPH_UID < ? order by EUPH_UID");
  // The `since` text is bound as a parameter and compared as a timestamp by the engine; the key
  // bound is also bound as text.
  query.Open({since, std::to_string(kFirstReaderKey)});
  update.terms.reserve(query.RecordCount());
  for (query.First(); !query.Eof(); query.Next()) {
    update.terms.push_back({query.FieldByName("EUPH_UID").AsString(), query.FieldByName("SECTION_UID").AsString(),
                            query.FieldByName("EUPHEMIZM").AsString(), query.FieldByName("ETIOLOGY").AsString(),
                            query.FieldByName("DESCRIPTION").AsString()});
  }
  return update;
}

std::vector<std::string> PublicationTimes(store::Database& database) {
  store::Query query(database);
  // Seconds are floored, so a stamp of 10:15:07.6 gives "…10:15:07". That text lies at or before
  // the stored time, so used as `since` it still takes that term. distinct works on the parts, so
  // many terms stamped in one second give one time.
  query.SetSQL(
      "select distinct extract(year from PUBLISHED_AT) as Y, extract(month from PUBLISHED_AT) as MO, "
      "extract(day from PUBLISHED_AT) as D, extract(hour from PUBLISHED_AT) as H, "
      "extract(minute from PUBLISHED_AT) as MI, cast(floor(extract(second from PUBLISHED_AT)) as integer) as S "
      "from EUPHEMIZMS where PUBLISHED_AT is not null and EUPH_UID < ?");
  query.Open({std::to_string(kFirstReaderKey)});
  std::vector<std::string> times;
  for (query.First(); !query.Eof(); query.Next()) {
    // Rebuilt through TimestampText so each text has the same fixed-width form as the `since`
    // texts it is compared with as strings.
    times.push_back(TimestampText(text::EncodeDateTime(
        {.year = query.FieldByName("Y").AsInteger(), .month = query.FieldByName("MO").AsInteger(),
         .day = query.FieldByName("D").AsInteger(), .hour = query.FieldByName("H").AsInteger(),
         .minute = query.FieldByName("MI").AsInteger(), .second = query.FieldByName("S").AsInteger()})));
  }
  return times;
}

int LatestPublication(store::Database& database) {
  store::Query query(database);
  query.SetSQL("select first 1 PUBLICATION_ID from PUBLICATIONS order by PUBLICATION_ID desc");
  query.Open();
  // With no rows yet it gives 0, so the first recorded publication differs from it.
  return query.Eof() ? 0 : query.FieldByName("PUBLICATION_ID").AsInteger();
}

int RecordPublication(store::Database& database, std::string_view what, text::DateTime now) {
  store::Query number(database);
  // gen_id advances the generator by one and reads it through the one-row RDB$DATABASE, so each
  // call takes a new number.
  number.SetSQL("select gen_id(GEN_PUBLICATION, 1) as ID from RDB$DATABASE");
  number.Open();
  const int id = number.FieldByName("ID").AsInteger();
  store::SqlExecutor insert(database);
  insert.SetSQL("insert into PUBLICATIONS (PUBLICATION_ID, PUBLISHED_AT, WHAT) values (?, ?, ?)");
  // The description is cut to its first 250 bytes.
  insert.ExecQuery({std::to_string(id), TimestampText(now), std::string(what.substr(0, 250))});
  return id;
}

}  // namespace producer
