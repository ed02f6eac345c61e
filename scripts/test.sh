#!/usr/bin/env bash
# Installs what is missing, checks the format of the sources, builds, checks
# that core and db compile without Qt Widgets, and runs every test through CTest. Then a
# second pass builds the tree with AddressSanitizer and UBSan into its own
# folder (build-asan/, or $BUILD_DIR-asan) and runs every test there too; any
# finding fails it.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build_dir=${BUILD_DIR:-$here/build}
"$here/scripts/setup.sh"
# Every C++ file formatted as .clang-format says.
"$here/scripts/check-format.sh"
"$here/scripts/build.sh"
# core and db compile without Qt Widgets on their include path.
cmake -DBUILD_DIR="$build_dir" -P "$here/scripts/check-layers.cmake"
(cd "$build_dir" && QT_QPA_PLATFORM=offscreen ctest --output-on-failure --parallel "$(nproc)")

echo "== the same tests under AddressSanitizer and UBSan =="
"$here/scripts/build-asan.sh"
# Every finding ends the program that made it. The leak check is on; it skips
# only what scripts/lsan.supp names (nothing yet) and the ODBC test program,
# whose driver leaks inside itself (tests/CMakeLists.txt).
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:strict_string_checks=1:detect_stack_use_after_return=0
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
export LSAN_OPTIONS=suppressions=$here/scripts/lsan.supp:print_suppressions=0
cd "$build_dir-asan"
QT_QPA_PLATFORM=offscreen ctest --output-on-failure --parallel "$(nproc)"
