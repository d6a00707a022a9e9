#pragma once
// A back-end's outbox: one JSON line per event, appended to a file and
// flushed before the call returns, so that a crash of the game loses no event
// already handed over. A file that cannot be opened or written is reported
// once; the game goes on without it.
#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/json/json.h"

namespace fw::sdk {

class JsonLinesOutbox {
 public:
  // Creates the folders leading to `file` as needed.
  explicit JsonLinesOutbox(std::filesystem::path file);
  ~JsonLinesOutbox();
  JsonLinesOutbox(const JsonLinesOutbox&) = delete;
  JsonLinesOutbox& operator=(const JsonLinesOutbox&) = delete;

  // False when the line could not be written.
  bool Append(const Json& line);

  const std::filesystem::path& path() const { return path_; }
  bool ok() const { return file_ != nullptr && !failed_; }

 private:
  void Fail(const std::string& what);

  std::filesystem::path path_;
  std::FILE* file_ = nullptr;
  bool failed_ = false;
  bool reported_ = false;
};

// Where a back-end's outbox lives in the data folder: analytics/<backend>.jsonl.
std::filesystem::path OutboxPath(const std::filesystem::path& dataDir, const std::string& backend);

}  // namespace fw::sdk
