# Every library the engine and the game link, from Debian's packages, one target per family so
# that each layer declares what it uses (see docs/ARCHITECTURE.md).
find_package(Threads REQUIRED)
find_package(PkgConfig REQUIRED)
find_package(JPEG REQUIRED)

# Seen only by platform/: the window, input, OpenGL and the X11 window manager.
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(GLDEPS REQUIRED IMPORTED_TARGET gl egl)
pkg_check_modules(X11 REQUIRED IMPORTED_TARGET x11)
# Seen only by tesk/src/sound/al.
pkg_check_modules(AUDIO REQUIRED IMPORTED_TARGET openal freealut ogg vorbis vorbisfile)
# Picture, archive and font readers.
pkg_check_modules(MEDIA REQUIRED IMPORTED_TARGET libpng zlib minizip freetype2)
# The scripting namespace hands Lua's own types through its headers: public for every user.
pkg_check_modules(LUAJIT REQUIRED IMPORTED_TARGET luajit)
pkg_check_modules(TINYXML2 REQUIRED IMPORTED_TARGET tinyxml2)
# Session lock and sleep come from the login manager on the system bus: platform/ only.
pkg_check_modules(SYSTEMD REQUIRED IMPORTED_TARGET libsystemd)
find_library(MBEDCRYPTO_LIBRARY mbedcrypto REQUIRED)
# Only the sound tool encodes Ogg Vorbis; the engine never links the encoder.
pkg_check_modules(VORBISENC REQUIRED IMPORTED_TARGET vorbisenc vorbis ogg)
