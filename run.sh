#!/usr/bin/env bash
# Installs what is missing, builds (Release), prepares a working directory with
# the template files and starts the program in it.
#   ./run.sh [working-directory]     (default: work/ in the checkout)
set -euo pipefail
ROOT="$(cd "$(dirname "$0")" && pwd)"
"$ROOT/scripts/deps.sh"
cmake -S "$ROOT" -B "$ROOT/build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$ROOT/build" -j"$(nproc)" --target tavel templates
WORK="${1:-$ROOT/work}"
mkdir -p "$WORK"
for f in "$ROOT"/build/templates/*; do
  n="$(basename "$f")"
  [ -e "$WORK/$n" ] || cp "$f" "$WORK/$n"
done
cd "$WORK"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "Нет дисплея: программа запускается под Xvfb (xvfb-run)."
  exec xvfb-run -a -s "-screen 0 1280x1024x24" "$ROOT/build/main/tavel"
fi
exec "$ROOT/build/main/tavel"
