// Process set-up of the window tests.
//
// They render offscreen through Mesa's software GL, with no display needed
// (SDL_VIDEODRIVER=offscreen unless the caller chose a driver).
//
// Mesa's GL driver is kept loaded for the life of the process. It is loaded
// and unloaded with each window; what it allocates once and never frees would
// then be reported by the leak checker against addresses of an unloaded
// library, which no suppression can name. Pinned, its allocations are named
// after the driver and suppressed below; our own code is not suppressed.
#include <dlfcn.h>

#include <cstdlib>
#include <filesystem>

// The sanitizer runtime's record of dynamically allocated TLS goes wrong once
// the GL driver's libraries have been loaded: at exit the leak check then
// reads a garbage range from the main thread and its tracer crashes, after
// every test has passed. Without the interception the check skips those
// blocks, which only the suppressed driver libraries own.
extern "C" const char* __asan_default_options() { return "intercept_tls_get_addr=0"; }

extern "C" const char* __lsan_default_suppressions() {
  return "leak:swrast_dri.so\n"
         "leak:kms_swrast_dri.so\n"
         "leak:libLLVM\n"
         "leak:libEGL_mesa\n"
         "leak:libGLX_mesa\n"
         "leak:libglapi\n"
         "leak:libgbm\n"
         "leak:libdrm\n";
}

namespace {

struct WindowTestProcess {
  WindowTestProcess() {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    for (const char* lib : {"libEGL_mesa.so.0", "libGLX_mesa.so.0", "libglapi.so.0"})
      dlopen(lib, RTLD_NOW | RTLD_GLOBAL | RTLD_NODELETE);
    std::error_code ec;
    for (const char* dir : {"/usr/lib/x86_64-linux-gnu/dri", "/usr/lib/aarch64-linux-gnu/dri", "/usr/lib/dri"})
      for (const char* so : {"swrast_dri.so", "kms_swrast_dri.so"}) {
        const std::filesystem::path p = std::filesystem::path(dir) / so;
        if (std::filesystem::exists(p, ec)) dlopen(p.c_str(), RTLD_NOW | RTLD_GLOBAL | RTLD_NODELETE);
      }
  }
} process;

}  // namespace
