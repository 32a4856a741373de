#!/bin/sh
# Runs one scripted playthrough through the real binary and checks its trace.
#   check_trace.sh BINARY SCRIPT EXPECT [RESOURCES]
# The script's line "# args: ..." gives extra options (for example --window 960x640).
# FB_E2E_SHOTS names a folder to keep the shots in (default: a temporary one).
# EXPECT, one check a line ("#" comments):
#   TEXT     a trace line equal to TEXT, after the lines matched before it
#   ~ TEXT   a trace line containing TEXT, likewise in order
#   ! TEXT   no trace line contains TEXT
#   =N TEXT  exactly N trace lines contain TEXT
set -eu
bin=$1
script=$2
expect=$3
# Without RESOURCES the binary looks beside itself.
resources=${4:+--resources $4}
args=$(sed -n 's/^# args: //p' "$script" | head -n 1)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
shots=${FB_E2E_SHOTS:-$work/shots}

set +e
# shellcheck disable=SC2086
"$bin" --headless --script "$script" --trace "$work/trace" --shots "$shots" $resources $args \
    2>"$work/stderr"
code=$?
set -e
if [ "$code" -ne 0 ]; then
    echo "exit code $code"
    cat "$work/stderr"
    exit 1
fi

if ! awk -v expect="$expect" '
BEGIN {
    n = 0; nn = 0; nc = 0
    while ((getline line < expect) > 0) {
        if (line ~ /^#/ || line == "") continue
        if (substr(line, 1, 2) == "! ") { neg[++nn] = substr(line, 3) }
        else if (line ~ /^=[0-9]+ /) { sp = index(line, " "); cnt[++nc] = substr(line, sp + 1); want_n[nc] = substr(line, 2, sp - 2) + 0; seen[nc] = 0 }
        else if (substr(line, 1, 2) == "~ ") { want[++n] = substr(line, 3); sub_[n] = 1 }
        else { want[++n] = line; sub_[n] = 0 }
    }
    i = 1; bad = 0
}
{
    if (i <= n && ((sub_[i] && index($0, want[i]) > 0) || (!sub_[i] && $0 == want[i]))) i++
    rest = $0; sub(/^[^ ]+ /, "", rest)
    for (k = 1; k <= nn; k++) if (index(rest, neg[k]) > 0) { print "unexpected line: " $0; bad = 1 }
    for (k = 1; k <= nc; k++) if (index(rest, cnt[k]) > 0) seen[k]++
}
END {
    if (i <= n) { print "missing (in order): " want[i]; bad = 1 }
    for (k = 1; k <= nc; k++) if (seen[k] != want_n[k]) { print "expected " want_n[k] " lines with: " cnt[k] ", saw " seen[k]; bad = 1 }
    exit bad
}' "$work/trace"; then
    echo "--- trace (assets aside):"
    grep -v "asset missing" "$work/trace" | head -n 120
    exit 1
fi
