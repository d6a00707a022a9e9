/*
 * Finds the folder that holds the game's assets and checks a scene name against it. The
 * executable's own path gives two candidate folders, a build-time macro may add another, and the
 * first with a settings.json wins. Nothing is cached, so each call probes the disk again. Messages
 * are built only when the caller passes a non-null `error`.
 */
#include "common/asset_lookup.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#if defined(__APPLE__)
#include <mach-o/dyld.h>
#elif defined(_WIN32)
#include <windows.h>
#endif

namespace fw {
namespace {

namespace fs = std::filesystem;

// An empty path means the location is unknown; AssetFolderCandidates then leaves out the folders
// derived from it.
fs::path ExecutablePath() {
  std::error_code ec;
#if defined(__linux__)
  fs::path p = fs::read_symlink("/proc/self/exe", ec);
  return ec ? fs::path() : p;
#elif defined(__APPLE__)
  char buf[4096];
  uint32_t size = sizeof buf;
  if (_NSGetExecutablePath(buf, &size) != 0) return {};
  return fs::weakly_canonical(buf, ec);
#elif defined(_WIN32)
  wchar_t buf[MAX_PATH];
  const DWORD n = GetModuleFileNameW(nullptr, buf, MAX_PATH);
  // GetModuleFileNameW returns the buffer size when it had to cut the path short, so a full buffer
  // counts as failure.
  if (n == 0 || n == MAX_PATH) return {};
  return fs::path(buf);
#else
  return {};
#endif
}

}  // namespace

std::vector<std::string> AssetFolderCandidates() {
  std::vector<std::string> out;
  const fs::path exe = ExecutablePath();
  if (!exe.empty()) {
    const fs::path dir = exe.parent_path();
    // For /opt/fw/bin/game, `dir` is /opt/fw/bin and this gives /opt/fw/share/fuseworks/assets.
    out.push_back((dir.parent_path() / "share" / "fuseworks" / "assets").string());
    out.push_back((dir / "assets").string());
  }
#ifdef FW_BUILD_ASSETS_DIR
  out.push_back(FW_BUILD_ASSETS_DIR);
#endif
  return out;
}

std::string FindAssetsDir(std::string* error) {
  const std::vector<std::string> candidates = AssetFolderCandidates();
  std::error_code ec;
  for (const std::string& c : candidates)
    if (fs::is_regular_file(fs::path(c) / "settings.json", ec)) return c;
  if (error) {
    std::string where;
    for (const std::string& c : candidates) where += (where.empty() ? "" : ", ") + c;
    *error = "cannot find the game's assets (looked for settings.json in " +
             (where.empty() ? std::string("no folder") : where) + "); give --assets DIR";
  }
  return {};
}

bool CheckSceneFlag(const std::string& assetsDir, const std::string& scene, std::string* error) {
  std::error_code ec;
  const fs::path folder = fs::path(assetsDir) / "scenes";
  // A separator or ".." could lead out of `scenes`, so such names are refused before the disk is
  // asked.
  const bool plain = !scene.empty() && scene.find_first_of("/\\") == std::string::npos && scene != "." &&
                     scene != "..";
  if (plain && fs::is_regular_file(folder / (scene + ".json"), ec)) return true;
  if (error) {
    std::vector<std::string> names;
    // A missing folder sets `ec` and yields an end iterator: the loop does not run and the message
    // says none found.
    for (const auto& e : fs::directory_iterator(folder, ec))
      if (e.path().extension() == ".json") names.push_back(e.path().stem().string());
    // Directory order is unspecified; sorting keeps the message stable.
    std::sort(names.begin(), names.end());
    std::string list;
    for (const std::string& n : names) list += (list.empty() ? "" : ", ") + n;
    *error = "--scene '" + scene + "': there is no scenes/" + scene + ".json in '" + assetsDir + "'; give one of " +
             (list.empty() ? std::string("the scenes there (none found)") : list);
  }
  return false;
}

}  // namespace fw
