#pragma once
// The engine looks for ICU by trying hundreds of library names, version after version and three
// spellings of each, through every library folder: one failed dlopen after another. Each failure maps and
// unmaps the loader's cache; in a process whose other thread runs on another core each unmapping
// interrupts that core too, so the search cost about 15 ms of the start-up while the window was
// being built. The process already has an ICU (Qt's): an executable that links
// handbook_engine_icu_lookup answers the engine's ICU names from that ICU's folder alone.
#include <string>

namespace store {

// The version suffix of the ICU already in the process ("72" for libicuuc.so.72), empty when
// there is none; then every name goes the usual way.
const std::string& LoadedIcuVersion();

}  // namespace store
