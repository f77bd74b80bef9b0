#!/bin/bash
# A lab stopped by SIGINT, SIGTERM or SIGHUP removes its temporary folder; the folder of a lab
# that died outright (its pid gone) is removed by the next lab, that of a live one is kept.
# Usage: lab-stop-cleanup.sh PROGRAM WORK
set -u -m # job control: a background job gets SIGINT as a foreground one would
program=$1
work=$2
rm -rf "$work"
mkdir -p "$work/tmp"
export TMPDIR="$work/tmp" HOME="$work/home"
fail() { echo "$*" >&2; exit 1; }

for signal in INT TERM HUP; do
    "$program" --headless --autopilot --matches 400 --jobs 2 --seed 1 >/dev/null 2>"$work/err" &
    lab=$!
    for _ in $(seq 600); do
        compgen -G "$TMPDIR/skater-lab-*/worker-*" >/dev/null && break
        sleep 0.05
    done
    compgen -G "$TMPDIR/skater-lab-*" >/dev/null || fail "$signal: the lab made no folder"
    kill -"$signal" "$lab"
    wait "$lab"
    code=$?
    left=$(ls -A "$TMPDIR")
    [ -z "$left" ] || fail "$signal: the lab left $left"
    [ "$code" -gt 128 ] || fail "$signal: exit code $code, expected death by the signal"
    grep -q "the lab was stopped by signal" "$work/err" || fail "$signal: $(cat "$work/err")"
done

# A dead lab's folder and a live one's.
sh -c 'exit 0' &
dead=$!
wait $dead
mkdir "$TMPDIR/skater-lab-dead00" "$TMPDIR/skater-lab-live00"
echo "$dead" >"$TMPDIR/skater-lab-dead00/pid"
echo "$$" >"$TMPDIR/skater-lab-live00/pid"
"$program" --headless --autopilot --matches 1 --seed 1 >/dev/null || fail "the lab failed"
[ ! -e "$TMPDIR/skater-lab-dead00" ] || fail "the dead lab's folder is still there"
[ -e "$TMPDIR/skater-lab-live00" ] || fail "the live lab's folder was removed"
rm -rf "$work"
