#!/usr/bin/env bash
# End to end: a batch of documents that all open directly, while many other
# processes run. The built program runs against a temporary applications
# folder of three Illustrator versions (test bundles whose executable is the
# test program fake_app) with documents made to match them, alternately
# without and with extra sleeping processes, so that each pair shares the
# machine's state. Prints each pair's times and their ratio, then the median
# ratio. Every run must launch each version once with its documents.
#
#   bench/batch_with_many_processes.sh BUILD_DIR [DOCUMENTS] [EXTRA] [PAIRS]
#
# BUILD_DIR is a build with the tests (it holds tests/tools/fake_app).
# Defaults: 1000 documents, 2000 extra processes, 5 pairs.
set -euo pipefail

usage="usage: $0 BUILD_DIR [DOCUMENTS] [EXTRA] [PAIRS]"
build="$(cd "${1:?$usage}" && pwd)"
documents="${2:-1000}"
extra="${3:-2000}"
pairs="${4:-5}"
program="$build/Tavi Ai.app/Contents/MacOS/Tavi Ai"
fake_app="$build/tests/tools/fake_app"
[[ -x $program && -x $fake_app ]] || { echo "$usage (no program or fake_app in it)" >&2; exit 2; }

work="$(mktemp -d)"
sleepers=()

# The sleepers are not this shell's children (see start_sleepers): each is
# waited for until it is gone.
stop_sleepers() {
    ((${#sleepers[@]})) || return 0
    kill "${sleepers[@]}" 2>/dev/null || true
    for pid in "${sleepers[@]}"; do
        while kill -0 "$pid" 2>/dev/null; do sleep 0.01; done
    done
    sleepers=()
}

# The versions started by a run: their process ids are in the launch log.
stop_apps() {
    [[ -f $work/launches.log ]] || return 0
    local pids
    pids=$(grep -o '"pid":[0-9]*' "$work/launches.log" | cut -d: -f2 || true)
    [[ -n $pids ]] || return 0
    # shellcheck disable=SC2086
    kill $pids 2>/dev/null || true
    for pid in $pids; do
        while kill -0 "$pid" 2>/dev/null; do sleep 0.01; done
    done
}

cleanup() {
    stop_sleepers
    stop_apps
    rm -rf "$work"
}
trap cleanup EXIT

versions=(24.0.0 25.0.0 26.0.0)
years=(2020 2021 2022)
for i in 0 1 2; do
    bundle="$work/Applications/Adobe Illustrator ${years[i]}/Adobe Illustrator.app"
    mkdir -p "$bundle/Contents/MacOS" "$bundle/Contents/Resources"
    cp "$fake_app" "$bundle/Contents/MacOS/Adobe Illustrator"
    cat >"$bundle/Contents/Info.plist" <<EOF
<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">
<dict>
	<key>CFBundleExecutable</key>
	<string>Adobe Illustrator</string>
	<key>CFBundleVersion</key>
	<string>${versions[i]}</string>
</dict>
</plist>
EOF
done

# Documents go to the versions in turn: fewer than three leave some unused.
versions_used=$((documents < 3 ? documents : 3))
mkdir -p "$work/docs" "$work/data" "$work/runtime"
chmod 700 "$work/runtime"
docs=()
for ((n = 0; n < documents; n++)); do
    version=${versions[n % 3]}
    doc="$work/docs/poster $n.ai"
    printf '%%!PS-Adobe-3.0\n%%%%Creator: Adobe Illustrator(R) %s\n%%%%AI8_CreatorVersion: %s\n%%%%EOF\n' \
        "${version%.*}" "$version" >"$doc"
    docs+=("$doc")
done

run_once() {
    : >"$work/launches.log"
    local start end
    start=$EPOCHREALTIME
    env QT_QPA_PLATFORM=offscreen \
        TAVI_AI_APPLICATIONS_DIR="$work/Applications" \
        XDG_DATA_HOME="$work/data" XDG_RUNTIME_DIR="$work/runtime" \
        TAVI_AI_AUTOMATION="$build/tests/tools/automation.so" \
        TAVI_AI_TEST_AUTOCLOSE=0 TAVI_AI_TEST_LOG="$work/test.log" \
        FAKE_APP_LOG="$work/launches.log" \
        "$program" "${docs[@]}" >/dev/null 2>&1
    end=$EPOCHREALTIME
    # Each version starts once, and every document reaches one of them.
    local starts arguments=0
    starts=$(grep -c '"pid"' "$work/launches.log" || true)
    for ((w = 0; w < 50 && starts < versions_used; w++)); do
        sleep 0.1
        starts=$(grep -c '"pid"' "$work/launches.log" || true)
    done
    arguments=$(grep -o 'poster [0-9]*\.ai' "$work/launches.log" | sort -u | wc -l)
    stop_apps
    if [[ $starts != "$versions_used" || $arguments != "$documents" ]]; then
        echo "wrong launches: $starts starts, $arguments of $documents documents" >&2
        exit 1
    fi
    echo "$start $end" | awk '{ printf "%.3f", $2 - $1 }'
}

# Starts the extra processes and waits until every one of them sleeps in
# sleep itself (its name in the stat line is "sleep" once it has been
# executed), so that their start-up does not weigh on the timed run. The
# stat lines are read in one pass for all: a look per process would take
# minutes with thousands of them.
start_sleepers() {
    ((extra > 0)) || return 0
    # Started by a helper that ends at once: a shell that holds thousands of
    # jobs of its own takes minutes to start them and to clean up after.
    mapfile -t sleepers < <(python3 -c '
import os, sys
for _ in range(int(sys.argv[1])):
    quiet = [(os.POSIX_SPAWN_OPEN, fd, "/dev/null", os.O_RDWR, 0) for fd in (0, 1, 2)]
    print(os.posix_spawn("/bin/sleep", ["sleep", "100000"], os.environ, file_actions=quiet))
' "$extra")
    local stats=("${sleepers[@]/#//proc/}") ready=0
    stats=("${stats[@]/%//stat}")
    for ((w = 0; w < 1000; w++)); do
        ready=$(cat "${stats[@]}" 2>/dev/null | awk '$2 == "(sleep)" && $3 == "S"' | wc -l)
        ((ready == extra)) && break
        sleep 0.05
    done
}

# Processes come and go while /proc is listed: count the names, never fail.
processes() { ls /proc 2>/dev/null | grep -c '^[0-9]' || true; }

echo "documents: $documents, extra processes: $extra, pairs: $pairs"
run_once >/dev/null # warm-up
ratios=()
for ((p = 1; p <= pairs; p++)); do
    plain=$(run_once)
    before=$(processes)
    start_sleepers
    loaded=$(run_once)
    stop_sleepers
    ratio=$(awk -v a="$loaded" -v b="$plain" 'BEGIN { printf "%.3f", a / b }')
    ratios+=("$ratio")
    echo "pair $p: ${plain}s with $before processes, ${loaded}s with $((before + extra)): ratio $ratio"
done
printf '%s\n' "${ratios[@]}" | sort -n |
    awk '{ r[NR] = $1 } END { m = (NR % 2) ? r[(NR + 1) / 2] : (r[NR / 2] + r[NR / 2 + 1]) / 2;
          printf "median ratio (with extra / without): %.3f\n", m }'
