#!/usr/bin/env bash
# Installs what is missing, builds the program (Release) and starts it with the given arguments.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/setup.sh
ensure_packages "${BUILD_PACKAGES[@]}" "${RUN_PACKAGES[@]}"
build_project Release ombrelayne
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
    cat >&2 <<'MSG'
ombrelayne: no display to show the window on (neither DISPLAY nor WAYLAND_DISPLAY is set).
Start it from a desktop session, or over ssh with X forwarding (ssh -X), or inside a virtual
display:  apt-get install xvfb && xvfb-run -a bash scripts/run.sh
MSG
    exit 1
fi
exec build/ombrelayne "$@"
