#!/usr/bin/env bash
# Installs what is missing, builds, and starts the editor (optionally on a file).
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
"$here/scripts/install-deps.sh"
"$here/scripts/build.sh"
exec "$here/${BUILD_DIR:-build}/bin/LumarestNotepad" "$@"
