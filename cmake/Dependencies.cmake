# Every library the engine and the game link, from Debian's packages.
find_package(Threads REQUIRED)
find_package(PkgConfig REQUIRED)
find_package(JPEG REQUIRED)

pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(GLDEPS REQUIRED IMPORTED_TARGET gl egl)
pkg_check_modules(AUDIO REQUIRED IMPORTED_TARGET openal freealut ogg vorbis vorbisfile)
pkg_check_modules(MEDIA REQUIRED IMPORTED_TARGET libpng zlib minizip freetype2)
pkg_check_modules(LUAJIT REQUIRED IMPORTED_TARGET luajit)
pkg_check_modules(TINYXML2 REQUIRED IMPORTED_TARGET tinyxml2)
# Finding the other running copy's window and raising it goes through the X11 window manager.
pkg_check_modules(X11 REQUIRED IMPORTED_TARGET x11)
# Session lock and sleep come from the login manager on the system bus.
pkg_check_modules(SYSTEMD REQUIRED IMPORTED_TARGET libsystemd)
find_library(MBEDCRYPTO_LIBRARY mbedcrypto REQUIRED)
# Only the sound tool encodes Ogg Vorbis; the engine never links the encoder.
pkg_check_modules(VORBISENC REQUIRED IMPORTED_TARGET vorbisenc vorbis ogg)

add_library(deps_engine INTERFACE)
target_link_libraries(deps_engine INTERFACE
    PkgConfig::SDL2 PkgConfig::GLDEPS PkgConfig::AUDIO PkgConfig::MEDIA
    PkgConfig::LUAJIT PkgConfig::TINYXML2 PkgConfig::X11 PkgConfig::SYSTEMD JPEG::JPEG ${MBEDCRYPTO_LIBRARY} ${CMAKE_DL_LIBS})
add_library(deps::engine ALIAS deps_engine)
