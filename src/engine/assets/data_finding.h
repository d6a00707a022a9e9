#pragma once
// What a data check found in one entry of one file: a fault (the value has no
// meaning or the data contradicts itself; the game must not start on it) or a
// warning (the game copes by clamping the value, which is likely not what the
// designer meant). The checks return lists of these so that the loaders and
// the simulator's --validate print the same lines.
#include <algorithm>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace fw {

struct DataFinding {
  enum class Severity { Warning, Fault };

  Severity severity = Severity::Fault;
  std::string file;   // relative to the assets folder, e.g. "config/config.json"
  std::string entry;  // inside the file, e.g. "levels[2].sub_levels"; may be empty
  std::string message;

  bool IsFault() const { return severity == Severity::Fault; }
  // "file: entry: message".
  std::string Text() const {
    std::string s = file;
    if (!entry.empty()) s += (s.empty() ? "" : ": ") + entry;
    if (!message.empty()) s += (s.empty() ? "" : ": ") + message;
    return s;
  }
  bool operator==(const DataFinding&) const = default;
};

using DataFindings = std::vector<DataFinding>;

inline DataFinding DataFault(std::string file, std::string entry, std::string message) {
  return {DataFinding::Severity::Fault, std::move(file), std::move(entry), std::move(message)};
}
inline DataFinding DataWarning(std::string file, std::string entry, std::string message) {
  return {DataFinding::Severity::Warning, std::move(file), std::move(entry), std::move(message)};
}
// A fault from a loader's already located error line ("file: where: what").
inline DataFinding DataFaultFromText(std::string_view text) {
  const size_t colon = text.find(": ");
  if (colon == std::string_view::npos) return DataFault({}, {}, std::string(text));
  return DataFault(std::string(text.substr(0, colon)), {}, std::string(text.substr(colon + 2)));
}

inline bool HasFaults(const DataFindings& findings) {
  return std::any_of(findings.begin(), findings.end(), [](const DataFinding& f) { return f.IsFault(); });
}

inline void Append(DataFindings& to, DataFindings more) {
  to.insert(to.end(), std::make_move_iterator(more.begin()), std::make_move_iterator(more.end()));
}

}  // namespace fw
