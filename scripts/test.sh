#!/usr/bin/env bash
# Installs what is missing, builds the program and its tests, and runs every test headless.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/setup.sh
ensure_packages "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}"
build_project "${BUILD_TYPE:-Release}"
export QT_QPA_PLATFORM=offscreen
ctest --test-dir build --output-on-failure --no-tests=error -j"${JOBS:-$(nproc)}" --timeout 600
