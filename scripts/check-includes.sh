#!/usr/bin/env bash
# Fails, naming file and line, when code outside platform/ includes an SDL, OpenGL, EGL, X11 or
# systemd header, or code outside tesk/src/sound/al (and the sound tool's encoder) includes OpenAL or
# vorbis. The build keeps these libraries private; this keeps their headers out of sight too.
set -uo pipefail
cd "$(dirname "$0")/.."

folders=(app tesk game tests bench fuzz tools platform)
status=0

# check <what> <header pattern> <allowed path pattern>
check() {
    local found
    found=$(grep -rnE --include='*.h' --include='*.hpp' --include='*.cpp' --include='*.c' \
        "^[[:space:]]*#[[:space:]]*include[[:space:]]*[<\"]($2)" "${folders[@]}" | grep -vE "^($3)")
    if [[ -n "$found" ]]; then
        echo "$1 headers included outside their layer:"
        echo "$found"
        status=1
    fi
}

check "SDL, OpenGL, X11 or systemd" 'SDL|SDL2/|GL/|GLES[0-9]*/|EGL/|KHR/|X11/|systemd/' 'platform/'
check "OpenAL or vorbis" 'AL/|vorbis/|ogg/' 'tesk/src/sound/al/|tools/sound/'

if [[ $status -eq 0 ]]; then
    echo "Platform headers stay behind platform/ and tesk/src/sound/al/."
fi
exit $status
