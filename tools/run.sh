#!/usr/bin/env bash
# Starts the app from the release tree.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
exec "$here/build/release/bin/pexaro" "$@"
