#!/bin/sh
# The desktop build plays a script in real time to the same events as the headless runner:
# the same trace, times and log notes aside. SDL's dummy drivers stand in for a display and a
# sound card. Usage: desktop_script.sh FRETBLOOM RESOURCES
set -eu
game="$1"
resources="$2"
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT
# The title's more-apps button, then the back key, which ends the game.
printf 'wait 6\ntap 980 639\nwait 1\nkey back\nwait 1\n' >"$dir/script"
SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy XDG_DATA_HOME="$dir" \
    "$game" --resources "$resources" --script "$dir/script" --trace "$dir/desktop"
"$game" --headless --resources "$resources" --script "$dir/script" --trace "$dir/headless"
events() { cut -d' ' -f2- "$1" | grep -v '^note '; }
events "$dir/headless" >"$dir/want"
events "$dir/desktop" >"$dir/got"
grep -q '^host showMore$' "$dir/want" && grep -q '^end$' "$dir/want"
diff "$dir/want" "$dir/got"
