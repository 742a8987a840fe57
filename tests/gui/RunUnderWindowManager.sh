#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a window test on a private Xvfb display under the openbox window manager, so that it sees the
# frames and the placement a person sees. Exits 77 (the test is skipped) when Xvfb, openbox or xprop is
# missing; everything it starts is stopped when it ends, and every step has a time limit. The screen is
# 1280x800 unless TROBIX_TEST_SCREEN names another (as Xvfb writes it, 1920x1200x24).
set -uo pipefail
test_program=$1
shift
for tool in Xvfb openbox xprop timeout; do
    command -v "$tool" >/dev/null 2>&1 || { echo "skipped: $tool is not installed"; exit 77; }
done
work=$(mktemp -d)
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done
    wait 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
# Xvfb picks a free display number and writes it to the descriptor it is given.
exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 "${TROBIX_TEST_SCREEN:-1280x800x24}" -nolisten tcp >"$work/xvfb.log" 2>&1 &
pids+=($!)
exec 3>&-
for _ in $(seq 100); do
    [ -s "$work/display" ] && break
    sleep 0.1
done
[ -s "$work/display" ] || { echo "skipped: Xvfb did not start"; cat "$work/xvfb.log"; exit 77; }
export DISPLAY=":$(head -n1 "$work/display")"
HOME="$work" openbox --sm-disable >"$work/openbox.log" 2>&1 &
pids+=($!)
# openbox owns the selection WM_S0 once it manages the screen.
for _ in $(seq 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
    sleep 0.1
done
xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' ||
    { echo "skipped: openbox did not start"; cat "$work/openbox.log"; exit 77; }
TROBIX_WINDOW_MANAGER=openbox QT_QPA_PLATFORM=xcb timeout --kill-after=10 240 "$test_program" "$@"
