// Attaches a handbook as the program does, Qt's ICU already in the process, and asks the engine
// for what only its ICU answers: a case-insensitive Unicode comparison and a Unicode upper case.
// Prints "<upper case, UTF-8> <1 when equal> <opens the ICU shortcut sent to the loaded ICU>".
// Usage: handbook_engine_icu_probe HANDBOOK.GDB (headword of the first term: "ёлка").
#include <QCoreApplication>

#include <cstdio>
#include <exception>
#include <string>

#include "app/EngineIcuLookup.h"
#include "store/Database.h"
#include "store/Query.h"
#include "text/Cp1251.h"

int main(int argc, char** argv) {
  QCoreApplication application(argc, argv);
  if (argc != 2) return 2;
  try {
    store::Database database;
    database.Open(argv[1]);
    store::Query query(database);
    query.SetSQL(
        "select upper(cast(EUPHEMIZM as varchar(40) character set UTF8)) as UPPER_CASE, "
        "case when cast(EUPHEMIZM as varchar(40) character set UTF8) collate UNICODE_CI = "
        "cast(upper(EUPHEMIZM) as varchar(40) character set UTF8) collate UNICODE_CI then 1 else 0 end as SAME "
        "from EUPHEMIZMS order by EUPH_UID");
    query.Open();
    std::printf("%s %s %d\n", text::Cp1251ToUtf8(query.FieldByName("UPPER_CASE").AsString()).c_str(),
                std::string(query.Text(0, 1)).c_str(), app::IcuOpensShortened());
    return 0;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "%s\n", error.what());
    return 1;
  }
}
