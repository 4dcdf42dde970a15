#!/usr/bin/env bash
# Under Xvfb, tn-client opens a real window, draws the logo in it, and quits
# cleanly (exit 0) when the window is closed.
set -euo pipefail
client=$1
closer=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# No sound card here: SDL's silent audio driver, so no sound server keeps files in HOME.
export SDL_AUDIODRIVER=dummy
xvfb-run -a -s "-screen 0 1280x1024x24" "$closer" "$client" "$work"
