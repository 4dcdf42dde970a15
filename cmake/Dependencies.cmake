# Every library comes from a Debian package (scripts/setup-deps installs them).
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(OpenSSL REQUIRED)
find_package(nlohmann_json 3.10 REQUIRED)
# simdjson: the JSON record reader (its On-Demand parser; src/engine/json only).
find_package(simdjson 3.0 REQUIRED)
find_package(CURL REQUIRED)
find_package(ZLIB REQUIRED)
find_package(ICU REQUIRED COMPONENTS uc i18n)
find_package(fmt REQUIRED)
find_package(GTest REQUIRED)
pkg_check_modules(SNDFILE REQUIRED IMPORTED_TARGET sndfile)

if(TN_BUILD_BENCH)
  find_package(benchmark REQUIRED)
endif()

# cpp-httplib: the devserver's HTTP (and the loopback servers of the engine's
# network tests). Debian builds it as a library whose compile flags (TLS,
# compression) must match, so it comes through pkg-config.
find_path(HTTPLIB_INCLUDE_DIR httplib.h REQUIRED)
pkg_check_modules(CPPHTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)

# Recast/Detour ship no CMake package on Debian.
find_path(RECAST_INCLUDE_DIR recastnavigation/Recast.h REQUIRED)
find_library(RECAST_LIBRARY Recast REQUIRED)
find_library(DETOUR_LIBRARY Detour REQUIRED)
add_library(tn_recast INTERFACE)
target_include_directories(tn_recast INTERFACE ${RECAST_INCLUDE_DIR}/recastnavigation)
target_link_libraries(tn_recast INTERFACE ${RECAST_LIBRARY} ${DETOUR_LIBRARY})

# stb is header only.
find_path(STB_INCLUDE_DIR stb/stb_image.h REQUIRED)

# Drawing: SDL2 (window, renderer, events), SDL2_ttf (text), SDL2_image (PNG
# screenshots) and a font with Japanese glyphs (Debian's fonts-ipafont-gothic),
# which the build copies into its content folder as fonts/ui.ttf.
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(SDL2_TTF REQUIRED IMPORTED_TARGET SDL2_ttf)
pkg_check_modules(SDL2_IMAGE REQUIRED IMPORTED_TARGET SDL2_image)
find_file(TN_UI_FONT ipagp.ttf PATHS /usr/share/fonts/opentype/ipafont-gothic NO_DEFAULT_PATH REQUIRED)
