#pragma once
// One logger for the whole process. Lines go to stderr through spdlog; tests and
// the simulator attach a capture sink to read them back (exact messages, error
// counts). The logger is process-wide on purpose: every layer logs, and a
// logger carries no game state, so sharing it costs no test isolation.
#include <fmt/format.h>

#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace fw {

enum class LogLevel { Debug, Warning, Error };

struct LogLine {
  LogLevel level;
  std::string text;
};

class Log {
 public:
  static void Write(LogLevel level, std::string_view text);
  static void Debug(std::string_view text) { Write(LogLevel::Debug, text); }
  static void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
  static void Error(std::string_view text) { Write(LogLevel::Error, text); }

  template <typename... Args>
  static void Debugf(fmt::format_string<Args...> f, Args&&... args) {
    Write(LogLevel::Debug, fmt::format(f, std::forward<Args>(args)...));
  }
  template <typename... Args>
  static void Warningf(fmt::format_string<Args...> f, Args&&... args) {
    Write(LogLevel::Warning, fmt::format(f, std::forward<Args>(args)...));
  }
  template <typename... Args>
  static void Errorf(fmt::format_string<Args...> f, Args&&... args) {
    Write(LogLevel::Error, fmt::format(f, std::forward<Args>(args)...));
  }

  // Lines below this level are not printed (they still reach capture sinks).
  static void SetConsoleLevel(LogLevel level);
};

// Collects every line logged while it lives (or, given a level, the lines of
// that level and above). Nested captures all receive lines.
class LogCapture {
 public:
  explicit LogCapture(LogLevel minimum = LogLevel::Debug);
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  std::vector<LogLine> Lines() const;
  std::vector<std::string> Texts(LogLevel level) const;
  bool Contains(std::string_view text) const;
  bool Contains(LogLevel level, std::string_view text) const;
  int Count(LogLevel level) const;
  void Clear();

  void Add(LogLevel level, std::string_view text);

 private:
  mutable std::mutex mutex_;
  LogLevel minimum_;
  std::vector<LogLine> lines_;
};

}  // namespace fw
