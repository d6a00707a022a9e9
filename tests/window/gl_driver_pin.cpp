// Keeps Mesa's GL driver loaded for the life of the test process. The
// driver is loaded and unloaded with each window; what it allocates once and
// never frees would then be reported by the leak checker against addresses
// of an unloaded library, which no suppression can name. Pinned, its
// allocations are attributed to the driver and suppressed by lsan.supp.
#include <dlfcn.h>

#include <filesystem>

namespace {

struct PinGlDriver {
  PinGlDriver() {
    for (const char* lib : {"libEGL_mesa.so.0", "libGLX_mesa.so.0", "libglapi.so.0"})
      dlopen(lib, RTLD_NOW | RTLD_GLOBAL | RTLD_NODELETE);
    std::error_code ec;
    for (const char* dir :
         {"/usr/lib/x86_64-linux-gnu/dri", "/usr/lib/aarch64-linux-gnu/dri", "/usr/lib/dri"})
      for (const char* so : {"swrast_dri.so", "kms_swrast_dri.so"}) {
        const std::filesystem::path p = std::filesystem::path(dir) / so;
        if (std::filesystem::exists(p, ec))
          dlopen(p.c_str(), RTLD_NOW | RTLD_GLOBAL | RTLD_NODELETE);
      }
  }
} pin;

}  // namespace
