#!/usr/bin/env bash
# Fails, naming file and line, when code outside platform/ includes an SDL, OpenGL, EGL, X11 or
# systemd header, or code outside tesk/src/sound/al (and the sound tool's encoder) includes OpenAL or
# vorbis. The build keeps these libraries private; this keeps their headers out of sight too.
set -uo pipefail
cd "$(dirname "$0")/.."

folders=(app tesk game tests bench fuzz tools platform)
status=0

platform=$(grep -rnE --include='*.h' --include='*.hpp' --include='*.cpp' --include='*.c' \
    '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"](SDL|SDL2/|GL/|GLES[0-9]*/|EGL/|KHR/|X11/|systemd/)' \
    "${folders[@]}" | grep -v '^platform/')
if [[ -n "$platform" ]]; then
    echo "SDL, OpenGL, X11 or systemd headers included outside platform/:"
    echo "$platform"
    status=1
fi

audio=$(grep -rnE --include='*.h' --include='*.hpp' --include='*.cpp' --include='*.c' \
    '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"](AL/|vorbis/|ogg/)' \
    "${folders[@]}" | grep -vE '^(tesk/src/sound/al/|tools/sound/)')
if [[ -n "$audio" ]]; then
    echo "OpenAL or vorbis headers included outside tesk/src/sound/al/:"
    echo "$audio"
    status=1
fi

if [[ $status -eq 0 ]]; then
    echo "Platform headers stay behind platform/ and tesk/src/sound/al/."
fi
exit $status
