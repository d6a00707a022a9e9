/*
 * Sends a log line to a coloured stderr logger and to the captures registered at that moment. One
 * shared state, built on first use, holds the logger, its threshold and the capture list; captures
 * add themselves to that list on construction and remove themselves on destruction. Each capture
 * guards its stored lines with its own mutex, separate from the one that guards the list.
 */
#include "engine/log/log.h"

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <algorithm>

namespace fw {
namespace {

struct LogState {
  std::mutex mutex;
  std::vector<LogCapture*> captures;
  std::shared_ptr<spdlog::logger> console;
  LogLevel consoleLevel = LogLevel::Debug;

  LogState() {
    // spdlog registers the name and throws if it is already taken, so this may run only once per
    // process; the static in State() sees to that.
    console = spdlog::stderr_color_mt("fw");
    console->set_pattern("[%H:%M:%S.%e] [%^%l%$] %v");
    // An spdlog logger starts at info level, which would drop debug lines before consoleLevel had
    // any say.
    console->set_level(spdlog::level::debug);
  }
};

LogState& State() {
  static LogState state;
  return state;
}

spdlog::level::level_enum ToSpd(LogLevel level) {
  switch (level) {
    case LogLevel::Debug: return spdlog::level::debug;
    case LogLevel::Warning: return spdlog::level::warn;
    case LogLevel::Error: return spdlog::level::err;
  }
  return spdlog::level::info;
}

}  // namespace

void Log::Write(LogLevel level, std::string_view text) {
  LogState& s = State();
  std::vector<LogCapture*> captures;
  {
    std::lock_guard lock(s.mutex);
    // Copying the list lets the mutex go before Add runs and takes each capture's own lock.
    captures = s.captures;
  }
  if (level >= s.consoleLevel) s.console->log(ToSpd(level), "{}", text);
  for (LogCapture* c : captures) c->Add(level, text);
}

void Log::SetConsoleLevel(LogLevel level) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  s.consoleLevel = level;
}

LogCapture::LogCapture(LogLevel minimum) : minimum_(minimum) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  s.captures.push_back(this);
}

LogCapture::~LogCapture() {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  s.captures.erase(std::remove(s.captures.begin(), s.captures.end(), this), s.captures.end());
}

void LogCapture::Add(LogLevel level, std::string_view text) {
  // This relies on the enumerators being declared in rising severity: a minimum of Warning keeps
  // Warning and Error and drops Debug.
  if (level < minimum_) return;
  std::lock_guard lock(mutex_);
  lines_.push_back({level, std::string(text)});
}

std::vector<LogLine> LogCapture::Lines() const {
  std::lock_guard lock(mutex_);
  return lines_;
}

std::vector<std::string> LogCapture::Texts(LogLevel level) const {
  std::lock_guard lock(mutex_);
  std::vector<std::string> out;
  for (const auto& l : lines_)
    if (l.level == level) out.push_back(l.text);
  return out;
}

bool LogCapture::Contains(std::string_view text) const {
  std::lock_guard lock(mutex_);
  return std::any_of(lines_.begin(), lines_.end(),
                     [&](const LogLine& l) { return l.text.find(text) != std::string::npos; });
}

bool LogCapture::Contains(LogLevel level, std::string_view text) const {
  std::lock_guard lock(mutex_);
  return std::any_of(lines_.begin(), lines_.end(), [&](const LogLine& l) {
    return l.level == level && l.text.find(text) != std::string::npos;
  });
}

int LogCapture::Count(LogLevel level) const {
  std::lock_guard lock(mutex_);
  return static_cast<int>(
      std::count_if(lines_.begin(), lines_.end(), [&](const LogLine& l) { return l.level == level; }));
}

void LogCapture::Clear() {
  std::lock_guard lock(mutex_);
  lines_.clear();
}

}  // namespace fw
