#!/usr/bin/env bash
# Runs a command on a private X server of its own (1920x1080, 24 bits, black
# root). The server picks a free display number itself (-displayfd), so
# tests running side by side never race for one. Its keys do not repeat
# (a minute's delay): on a loaded machine xdotool can be held off between a
# key's press and its release past the usual 660 ms, and the key then typed
# itself again (a password typed twice no longer matched).
set -uo pipefail

work="$(mktemp -d)"
xvfb_pid=""
cleanup() {
  if [ -n "$xvfb_pid" ]; then
    kill "$xvfb_pid" 2>/dev/null
    wait "$xvfb_pid" 2>/dev/null
  fi
  rm -rf "$work"
}
trap cleanup EXIT

Xvfb -displayfd 3 -screen 0 1920x1080x24 -br -nolisten tcp -ardelay 60000 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 1 200); do
  [ -s "$work/display" ] && break
  if ! kill -0 "$xvfb_pid" 2>/dev/null; then
    echo "Xvfb did not start:" >&2
    cat "$work/xvfb.log" >&2
    exit 1
  fi
  sleep 0.05
done
if ! [ -s "$work/display" ]; then
  echo "Xvfb gave no display number" >&2
  exit 1
fi
export DISPLAY=":$(head -n1 "$work/display")"
"$@"
