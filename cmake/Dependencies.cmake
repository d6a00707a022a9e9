# Every dependency comes from a Debian package (scripts/install-deps.sh).
find_package(Threads REQUIRED)
find_package(nlohmann_json 3.10 REQUIRED)
find_package(spdlog REQUIRED)
find_package(glm REQUIRED)
find_package(CLI11 REQUIRED)
find_package(SQLite3 REQUIRED)

# Header-only packages without a CMake config.
find_path(TWEENY_INCLUDE_DIR tweeny/tweeny.h REQUIRED)
find_path(STB_INCLUDE_DIR stb/stb_truetype.h REQUIRED)

# cpp-httplib: Debian builds it as a library with TLS (OpenSSL), zlib and
# brotli; its pkg-config file carries the matching definitions, which every
# user of the header must share.
find_package(PkgConfig REQUIRED)
pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)

# Recast/Detour ship no CMake config.
find_path(RECAST_INCLUDE_DIR Recast.h PATH_SUFFIXES recastnavigation REQUIRED)
find_library(RECAST_LIB Recast REQUIRED)
find_library(DETOUR_LIB Detour REQUIRED)
find_library(DETOUR_CROWD_LIB DetourCrowd REQUIRED)

if(FW_WINDOW)
  find_package(SDL2 REQUIRED)
  find_package(SDL2_mixer REQUIRED)
  find_package(OpenGL REQUIRED COMPONENTS OpenGL EGL)
endif()

if(FW_TESTS)
  find_package(GTest REQUIRED)
endif()
if(FW_BENCH)
  find_package(benchmark REQUIRED)
endif()
