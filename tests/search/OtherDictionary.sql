-- Words for another dictionary of the stored texts than the demo handbook gives
-- (OtherDictionaryIndexMaker); scripts/text-dictionary.py reads the quoted fields.
insert into EUPHEMIZMS (EUPH_UID, EUPHEMIZM, DESCRIPTION, SECTION_UID) values (1, "Гастрит", "Гастрит слизистой оболочки желудка и кишечника", 0);
insert into EUPHEMIZMS (EUPH_UID, EUPHEMIZM, DESCRIPTION, SECTION_UID) values (2, "Гастрит", "Воспаление слизистой оболочки желудка, кишечника и пищевода", 0);
insert into EUPHEMIZMS (EUPH_UID, EUPHEMIZM, DESCRIPTION, SECTION_UID) values (3, "Язва", "Дефект пищевода; греч. gaster, желудок", 0);
