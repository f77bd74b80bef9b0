#!/bin/bash
# A window run on a display smaller than the game's screen, resized twice while it plays, records
# the screen it really had (the window shrinks to fit) and each resize; the recording replays
# headless to the same trace, byte for byte.
# Usage: window-replay.sh PROGRAM WORK (needs xvfb-run and xdotool)
set -eu
program=$1
work=$2
rm -rf "$work"
mkdir -p "$work"
cd "$work"
fail() { echo "$*" >&2; exit 1; }

cat >play.sh <<PLAY
#!/bin/bash
"$program" --seconds 10 --autopilot --scene Game --seed 3 --mute --record window.txt \
    --trace window.jsonl --data-dir data &
game=\$!
for _ in \$(seq 400); do
    id=\$(xdotool search --pid \$game 2>/dev/null | head -1) && [ -n "\$id" ] && break
    sleep 0.05
done
sleep 1
xdotool windowsize "\$id" 500 640
sleep 1
xdotool windowsize "\$id" 700 500
wait \$game
PLAY
chmod +x play.sh
xvfb-run -a -s "-screen 0 800x700x24" ./play.sh 2>err.txt || fail "the window run failed: $(cat err.txt)"

header=$(head -1 window.txt)
[[ $header == *" screen="*"x700 "* ]] || fail "the header does not name the shrunk window: $header"
resizes=$(grep -c "^# screen " window.txt || true)
[ "$resizes" -ge 2 ] || fail "expected the two resizes in the recording, got $resizes"
frames=$(grep -c "^# frame " window.txt)
"$program" --headless --replay window.txt --frames "$frames" --trace replay.jsonl \
    --data-dir data-replay 2>err.txt || fail "the replay failed: $(cat err.txt)"
cmp -s window.jsonl replay.jsonl || fail "the headless replay's trace differs from the window's"
cd / && rm -rf "$work"
