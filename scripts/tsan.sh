#!/usr/bin/env bash
# Builds the test programs that start the program's threads with ThreadSanitizer into build-tsan/
# and runs them: a race between the attach's thread, the index's thread and the window's thread
# fails the run. The threads' rule is written in core/Handbook.h.
#   handbook_store_tests   the engine's own threads, a second attachment in one process
#   handbook_core_tests    the attach on a thread of its own while the window is built
#   handbook_search_tests  the index built and kept in step on its thread, read on the caller's
# Only these three: the rest start no thread of their own, and each costs CI minutes here.
set -euo pipefail
cd "$(dirname "$0")/.."
programs=(handbook_store_tests handbook_core_tests handbook_search_tests)
# detect_deadlocks=0: the embedded engine takes its own locks in an order the detector calls a
# cycle, and its runtime then aborts inside the engine. Any race report fails the program
# (halt_on_error, exitcode). The suppressions file names single functions, each with its reason.
export TSAN_OPTIONS="detect_deadlocks=0:halt_on_error=1:exitcode=66:second_deadlock_stack=1:suppressions=$PWD/scripts/tsan.supp"
cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_FLAGS="-fsanitize=thread -fno-omit-frame-pointer" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=thread" > /dev/null
cmake --build build-tsan --target "${programs[@]}"
export QT_QPA_PLATFORM=offscreen
# A program that hangs under the sanitizer is killed at its time-out (TIMEOUT in tests/CMakeLists.txt,
# 600 s; the three take about a minute each here) and fails rather than holding CI.
ctest --test-dir build-tsan --output-on-failure -j "$(nproc)" \
  -R "^($(IFS='|'; echo "${programs[*]}"))\$" "$@"
