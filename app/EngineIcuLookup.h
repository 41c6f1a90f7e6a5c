#pragma once
// The engine looks for ICU by trying hundreds of library names, version after version and three
// spellings of each, through every library folder: one failed dlopen after another. Each failure
// maps and unmaps the loader's cache; in a process whose other thread runs on another core each
// unmapping interrupts that core too, so the search cost about 15 ms of the start-up while the
// window was being built. Neither the engine nor the loader has a setting that names the ICU to
// use (fbintl.conf's icu_versions serves only the ICU collations, not this search).
//
// A process that already holds an ICU (Qt's) before its first attach can answer the engine from
// that ICU's folder alone: an executable that links handbook_engine_icu_lookup exports its own
// dlopen, which every dlopen of the process reaches first. Only the program and the tests link it;
// korvand-producer holds no Qt ICU, and there it would do nothing.
//
// KORVAND_ICU_SHORTCUT=0 in the environment turns it off: every name then goes the usual way.
#include <string>

namespace app {

// The version suffix of the ICU already in the process ("72" for libicuuc.so.72), empty when
// there is none; then every name goes the usual way.
const std::string& LoadedIcuVersion();

// Whether the shortcut answers (not turned off by the environment); read once.
bool IcuShortcutOn();

// How many opens the shortcut has sent to the loaded ICU's folder so far.
int IcuOpensShortened();

}  // namespace app
