/*
 * Appends JSON lines to a file, flushing each one, and turns failures into a false result plus a
 * single log entry.
 */
#include "sdk/analytics/jsonl_outbox.h"

#include <cerrno>
#include <cstring>
#include <system_error>

#include "engine/json/json_writer.h"
#include "engine/log/log.h"

namespace fw::sdk {

JsonLinesOutbox::JsonLinesOutbox(std::filesystem::path file) : path_(std::move(file)) {
  std::error_code ec;
  // The error code only stops an exception here: a folder that is missing after this makes fopen
  // fail, which is reported below.
  if (path_.has_parent_path()) std::filesystem::create_directories(path_.parent_path(), ec);
  // Append mode keeps the lines of earlier runs.
  file_ = std::fopen(path_.c_str(), "ab");
  if (!file_) Fail(std::strerror(errno));
}

JsonLinesOutbox::~JsonLinesOutbox() {
  if (file_) std::fclose(file_);
}

void JsonLinesOutbox::Fail(const std::string& what) {
  // Set before the early return and not cleared by a later successful write, so ok() stays false.
  failed_ = true;
  if (reported_) return;
  reported_ = true;
  Log::Errorf("analytics outbox {}: {}; its events are not kept", path_.string(), what);
}

bool JsonLinesOutbox::Append(const Json& line) {
  if (!file_) {
    Fail("not open");
    return false;
  }
  // The record writer never throws and turns malformed UTF-8 into U+FFFD.
  std::string text = WriteJson(line, /*indented=*/false);
  text += '\n';
  if (std::fwrite(text.data(), 1, text.size(), file_) != text.size() || std::fflush(file_) != 0) {
    Fail(std::strerror(errno));
    // Clears the stream's sticky error flag so that the next Append starts afresh.
    std::clearerr(file_);
    return false;
  }
  return true;
}

std::filesystem::path OutboxPath(const std::filesystem::path& dataDir, const std::string& backend) {
  return dataDir / "analytics" / (backend + ".jsonl");
}

}  // namespace fw::sdk
