#!/usr/bin/env bash
# Runs the game of a sanitizer build headless, twice, with a fresh profile folder: a first start
# (no profile, so the hardware test runs) through the logos and the loading to the main menu,
# and then the first level through the start-level seam, each for a few seconds of frames. Fails
# when either run does not get there, does not end cleanly, or the sanitizers report anything.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-asan}
level=${QUORLUND_ASAN_LEVEL:-1_warm_welcome}
# Generous: the first start's hardware test draws 1,500 frames on the software renderer.
waitSeconds=${QUORLUND_ASAN_WAIT:-600}

export SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-offscreen}
export ALSOFT_DRIVERS=${ALSOFT_DRIVERS:-null}
# Every report ends the process with this code, so that none goes unseen; the software
# renderer's dynamic TLS is left untracked as for the unit tests (see test.sh).
export ASAN_OPTIONS=${ASAN_OPTIONS:-intercept_tls_get_addr=0}:exitcode=86
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export APPDATA="$work/appdata"
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -p "$APPDATA" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
page="$APPDATA/BrannixEntertainment/Kestrin/Quorlund/game.html"
game="$(pwd)/$build/quorlund"
failed=0

# Prints the reason and the ends of the run's output and log, and marks the whole run failed.
fail() {
    local name=$1 reason=$2
    echo "game under the sanitizers, $name: $reason"
    tail -n 60 "$work/$name.err" 2>/dev/null || true
    [ -f "$page" ] && sed -e 's/<[^>]*>//g' "$page" | tail -n 20
    failed=1
}

# Waits until the log page holds the text or the process has ended; true when the text came.
waitForLog() {
    local pid=$1 text=$2
    for ((i = 0; i < waitSeconds * 5; ++i)); do
        grep -qF "$text" "$page" 2>/dev/null && return 0
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.2
    done
    grep -qF "$text" "$page" 2>/dev/null
}

# Waits for the process to end (killing it after the wait) and checks how it ended.
checkRun() {
    local name=$1 pid=$2
    for ((i = 0; i < waitSeconds * 5; ++i)); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.2
    done
    kill -0 "$pid" 2>/dev/null && kill -KILL "$pid"
    local code=0
    wait "$pid" || code=$?
    if grep -qE "runtime error:|ERROR: (Address|Leak|UndefinedBehavior)Sanitizer|SUMMARY: " "$work/$name.err"; then
        fail "$name" "the sanitizers reported a fault"
    elif [ "$code" != 0 ]; then
        fail "$name" "ended with exit code $code"
    fi
}

# Runs the game (with the given environment) until its log shows the text, lets it go on a few
# seconds (a few hundred frames), then asks it to end through its frame loop, and checks the run.
# The frame limit only guards against a start that never gets there.
runUntil() {
    local name=$1 text=$2 missed=$3
    shift 3
    env "$@" QUORLUND_QUIT_AFTER_FRAMES=20000 "$game" >"$work/$name.out" 2>"$work/$name.err" &
    local pid=$!
    if waitForLog "$pid" "$text"; then
        sleep 5
        kill -TERM "$pid" 2>/dev/null || true
        checkRun "$name" "$pid"
    else
        checkRun "$name" "$pid"
        [ "$failed" = 1 ] || fail "$name" "$missed"
    fi
}

start=$SECONDS
echo "-- game under the sanitizers: first start to the main menu"
runUntil menu "Screen state 8" "the main menu was not reached"
echo "-- game under the sanitizers: $((SECONDS - start)) s; level $level"
# The level starts once the start-up load is done.
runUntil level "Level '$level' plays at location" "the level did not start" QUORLUND_START_LEVEL="$level"
echo "-- game under the sanitizers: $((SECONDS - start)) s"
exit $failed
