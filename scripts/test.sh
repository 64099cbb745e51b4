#!/usr/bin/env bash
# Installs what is missing, builds the program and its tests, and runs every test headless.
#
#   bash scripts/test.sh              Release build in build/
#   bash scripts/test.sh --sanitize   the same suite built with AddressSanitizer and
#                                     UndefinedBehaviorSanitizer in build-sanitize/; any report,
#                                     from a test or from a program a test starts, fails the run
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/setup.sh

sanitize=0
case "${1:-}" in
    "") ;;
    --sanitize) sanitize=1 ;;
    *) echo "usage: bash scripts/test.sh [--sanitize]" >&2; exit 2 ;;
esac

ensure_packages "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}"
export QT_QPA_PLATFORM=offscreen
if [ "$sanitize" -eq 0 ]; then
    build_project build "${BUILD_TYPE:-Release}"
    ctest --test-dir build --output-on-failure --no-tests=error -j"${JOBS:-$(nproc)}" --timeout 600
    exit
fi

CMAKE_OPTIONS="-DOMBRE_ASAN=ON -DOMBRE_BUILD_BENCH=OFF" build_project build-sanitize RelWithDebInfo
reports="$PWD/build-sanitize/sanitizer-reports"
rm -rf "$reports"
mkdir -p "$reports"
# A report ends its process with a failure. AddressSanitizer's also go to files, so that one from a
# program a test starts (whose exit the test may not look at) still fails the run. Leaks are not
# checked: Qt's and the platform libraries' own one-off allocations would drown ours. Qt's own
# event loop stands in for glib's, inside whose write() ASan trips over its own thread
# bookkeeping.
export QT_NO_GLIB=1
export ASAN_OPTIONS="detect_leaks=0:log_path=$reports/asan"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
status=0
ctest --test-dir build-sanitize --output-on-failure --no-tests=error -j"${JOBS:-$(nproc)}" --timeout 900 || status=$?
if compgen -G "$reports/*" >/dev/null; then
    for report in "$reports"/*; do
        echo "==== $report"
        cat "$report"
    done
    echo "test: the sanitizers reported the faults above" >&2
    [ "$status" -ne 0 ] || status=1
fi
exit "$status"
