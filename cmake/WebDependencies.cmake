# The browser build (Emscripten, scripts/build-web.sh). Debian ships the
# header-only libraries for the host only, in /usr/include beside glibc's
# headers, which must not reach the WebAssembly compiler: the few the game
# uses are linked into a folder of their own and used from there. SQLite is
# compiled from its amalgamation (scripts/install-deps.sh --web fetches it);
# navigation has a web implementation of its own (src/workshop), as no
# Recast/Detour source reaches this build.
enable_language(C)
set(FW_WEB_DEPS_DIR "${PROJECT_SOURCE_DIR}/.cache/web-deps" CACHE PATH "what scripts/install-deps.sh --web fetched")
set(FW_WEB_INCLUDE "${CMAKE_BINARY_DIR}/host-headers")
file(MAKE_DIRECTORY "${FW_WEB_INCLUDE}")
foreach(dir nlohmann glm spdlog fmt tweeny stb CLI)
  if(NOT EXISTS "/usr/include/${dir}")
    message(FATAL_ERROR "/usr/include/${dir} is missing: run scripts/install-deps.sh")
  endif()
  file(CREATE_LINK "/usr/include/${dir}" "${FW_WEB_INCLUDE}/${dir}" SYMBOLIC)
endforeach()

# Emscripten 3.1.6's libc++ has the coroutine support of C++20 only under
# std::experimental; the compiler takes it from std once it is named there.
# (Written only when it changes, so that a new configure rebuilds nothing.)
set(FW_COROUTINE_SHIM [=[
#pragma once
#include <experimental/coroutine>
namespace std {
using std::experimental::coroutine_handle;
using std::experimental::coroutine_traits;
using std::experimental::noop_coroutine;
using std::experimental::noop_coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace std
]=])
set(FW_COROUTINE_FILE "${FW_WEB_INCLUDE}/coroutine")
if(EXISTS "${FW_COROUTINE_FILE}")
  file(READ "${FW_COROUTINE_FILE}" FW_COROUTINE_OLD)
endif()
if(NOT "${FW_COROUTINE_OLD}" STREQUAL "${FW_COROUTINE_SHIM}")
  file(WRITE "${FW_COROUTINE_FILE}" "${FW_COROUTINE_SHIM}")
endif()

add_library(fw_web_headers INTERFACE)
target_include_directories(fw_web_headers SYSTEM INTERFACE "${FW_WEB_INCLUDE}")
# Debian's spdlog is built against the fmt library; here both are header-only.
target_compile_definitions(fw_web_headers INTERFACE FMT_HEADER_ONLY)

foreach(alias nlohmann_json::nlohmann_json spdlog::spdlog glm::glm CLI11::CLI11)
  add_library(${alias} ALIAS fw_web_headers)
endforeach()
add_library(Threads::Threads INTERFACE IMPORTED)
set(TWEENY_INCLUDE_DIR "${FW_WEB_INCLUDE}")
set(STB_INCLUDE_DIR "${FW_WEB_INCLUDE}")
set(RECAST_INCLUDE_DIR "")
set(RECAST_LIB "")
set(DETOUR_LIB "")
set(DETOUR_CROWD_LIB "")

set(FW_SQLITE_DIR "${FW_WEB_DEPS_DIR}/sqlite3")
if(NOT EXISTS "${FW_SQLITE_DIR}/sqlite3.c")
  message(FATAL_ERROR "${FW_SQLITE_DIR}/sqlite3.c is missing: run scripts/install-deps.sh --web")
endif()
add_library(fw_sqlite3 STATIC "${FW_SQLITE_DIR}/sqlite3.c")
set_target_properties(fw_sqlite3 PROPERTIES LINKER_LANGUAGE C)
target_include_directories(fw_sqlite3 SYSTEM PUBLIC "${FW_SQLITE_DIR}")
# One thread; exclusive locking keeps the WAL index in memory (no shared
# memory in the browser), which the single page that owns the file allows.
target_compile_definitions(fw_sqlite3 PRIVATE SQLITE_THREADSAFE=0 SQLITE_OMIT_LOAD_EXTENSION
                           SQLITE_DEFAULT_LOCKING_MODE=1 SQLITE_DQS=0 SQLITE_DEFAULT_MEMSTATUS=0)
target_compile_options(fw_sqlite3 PRIVATE -w)
add_library(SQLite::SQLite3 ALIAS fw_sqlite3)

# No remote fetch over sockets on a page (the settings' source stays a file).
set(FW_NO_HTTP ON)
