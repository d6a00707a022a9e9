#pragma once
// Shared by the fuzz targets: quiet logging, the shipped assets, and a
// scratch folder per process for inputs that must be files.
#include <spdlog/spdlog.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "engine/log/log.h"

namespace fw::fuzz {

inline std::string ShippedAssets() { return FW_SOURCE_DIR "/assets"; }

inline std::string_view AsText(const uint8_t* data, size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

// The game logs every rejected input; millions of those lines would bury the
// fuzzer's own report. FW_FUZZ_LOG=1 keeps them for looking at one input.
inline void QuietLog() {
  if (std::getenv("FW_FUZZ_LOG")) return;
  Log::SetConsoleLevel(LogLevel::Error);  // creates the console logger
  if (auto console = spdlog::get("fw")) console->set_level(spdlog::level::off);
}

// A fresh folder for this process, removed at exit.
inline const std::filesystem::path& ScratchDir() {
  static const std::filesystem::path dir = [] {
    std::string pattern = (std::filesystem::temp_directory_path() / "fw-fuzz-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    std::atexit([] {
      std::error_code ec;
      std::filesystem::remove_all(ScratchDir(), ec);
    });
    return std::filesystem::path(pattern);
  }();
  return dir;
}

inline void WriteFile(const std::filesystem::path& path, std::string_view text) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary | std::ios::trunc).write(text.data(), static_cast<std::streamsize>(text.size()));
}

}  // namespace fw::fuzz
