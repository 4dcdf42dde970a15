#!/usr/bin/env bash
# Under Xvfb, tn-client opens a real window, draws the logo in it, and quits
# cleanly (exit 0) when the window is closed.
set -uo pipefail
client=$1
closer=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# No sound card here: SDL's silent audio driver, so no sound server keeps files in HOME.
export SDL_AUDIODRIVER=dummy
# Under the address sanitizer: the system's D-Bus and X/GL libraries that a real window loads keep
# allocations to the end of the process (some in modules unloaded by then, which no suppression can name).
# The headless runs check our own code for leaks; this run checks the window's lifetime.
if [ -n "${ASAN_OPTIONS:-}" ]; then export ASAN_OPTIONS="$ASAN_OPTIONS:detect_leaks=0"; fi
# Other runs may start X servers at the same time: look for a free display
# from a number of our own, and start again when the server could not start.
for attempt in 1 2 3; do
  xvfb-run -a -n $((100 + RANDOM % 800)) -s "-screen 0 1280x1024x24" "$closer" "$client" "$work" 2>"$work/stderr"
  status=$?
  cat "$work/stderr" >&2
  grep -q "Xvfb failed to start" "$work/stderr" || exit $status
  echo "window.sh: the X server did not start (attempt $attempt)" >&2
done
exit 1
