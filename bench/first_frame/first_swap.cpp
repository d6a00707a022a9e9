// Preloaded into a program (LD_PRELOAD) to stamp its first shown frame: the
// first SDL_GL_SwapWindow prints "[HH:MM:SS.mmm] first frame shown" to
// standard error, then every swap goes on to SDL. Works on any build of the
// game, old or new, so bench/first_frame.sh can compare them.
#include <dlfcn.h>

#include <chrono>
#include <cstdio>
#include <ctime>

struct SDL_Window;

extern "C" void SDL_GL_SwapWindow(SDL_Window* window) {
  using Swap = void (*)(SDL_Window*);
  static const Swap real = reinterpret_cast<Swap>(dlsym(RTLD_NEXT, "SDL_GL_SwapWindow"));
  static bool stamped = false;
  if (!stamped) {
    stamped = true;
    const auto now = std::chrono::system_clock::now();
    const std::time_t secs = std::chrono::system_clock::to_time_t(now);
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm local{};
    localtime_r(&secs, &local);
    std::fprintf(stderr, "[%02d:%02d:%02d.%03d] first frame shown\n", local.tm_hour, local.tm_min, local.tm_sec,
                 static_cast<int>(ms));
  }
  if (real) real(window);
}
