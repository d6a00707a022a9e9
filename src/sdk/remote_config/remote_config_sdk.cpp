/*
 * Fetches a key-to-text configuration, holds it apart until it is activated, and answers lookups
 * from the activated values first, then the defaults. A fetch runs ReadSource on a worker thread
 * that writes only its FetchTask; Tick polls that task under its mutex and FinishFetch stores the
 * values in fetched_. ActivateFetched moves them to active_ and into the preferences, where the
 * constructor finds them at the next start. The remaining state has no lock, so it belongs to the
 * thread that calls Tick.
 */
#include "sdk/remote_config/remote_config_sdk.h"

#ifndef FW_NO_HTTP
#include <httplib.h>
#endif

#include <algorithm>
#include <cmath>
#include <fstream>
#include <set>
#include <sstream>

#include "engine/json/json.h"
#include "engine/log/log.h"
#include "engine/prefs/preferences.h"

namespace fw::sdk {

std::string_view DependencyStatusName(DependencyStatus status) {
  switch (status) {
    case DependencyStatus::Available: return "Available";
    case DependencyStatus::UnavailableMissing: return "UnavailableMissing";
    case DependencyStatus::UnavailableOther: return "UnavailableOther";
  }
  // Reached only by a value outside the enum.
  return "UnavailableOther";
}

namespace {

// substr clamps the length, so a text shorter than the prefix compares unequal instead of
// throwing.
bool StartsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

// Key -> text from the parsed document.
FetchResult ValuesOf(const Json& doc, const std::string& source, std::map<std::string, std::string>* values) {
  // Returns before the clear below, so a document of the wrong type leaves the caller's map as it
  // was.
  if (!doc.is_object()) return {false, source + ": the configuration is " + std::string(JsonTypeName(doc)) + ", not an object"};
  values->clear();
  // The number 5 and the string "5" both end up as the text 5, and null becomes the text null.
  for (auto it = doc.begin(); it != doc.end(); ++it)
    (*values)[it.key()] = it.value().is_string() ? it.value().get<std::string>() : it.value().dump();
  return {true, {}};
}

#ifdef FW_NO_HTTP
// The page has no sockets to fetch with; a file source still works.
FetchResult ReadHttp(const std::string& url, double, std::string*) {
  return {false, url + ": this build reads the remote configuration from a file only"};
}
#else
FetchResult ReadHttp(const std::string& url, double timeoutSeconds, std::string* body) {
  const size_t scheme = url.find("://");
  // The search starts past the "://", whose own slashes would match otherwise: for "http" the
  // scheme ends at 4 and the search begins at 7.
  const size_t slash = url.find('/', scheme + 3);
  const std::string origin = slash == std::string::npos ? url : url.substr(0, slash);
  const std::string path = slash == std::string::npos ? "/" : url.substr(slash);
  // With nothing between "://" and the next slash, the origin is just those 7 characters and is
  // refused.
  if (origin.size() <= scheme + 3) return {false, url + ": the URL names no host"};
  httplib::Client client(origin);
  if (!client.is_valid()) return {false, url + ": the URL cannot be used"};
  // A zero or negative timeout becomes one millisecond. The value is then split into whole seconds
  // and microseconds: 2.5 gives 2 and 500000.
  const double t = std::max(0.001, timeoutSeconds);
  const auto sec = static_cast<time_t>(t);
  const auto usec = static_cast<time_t>((t - static_cast<double>(sec)) * 1e6);
  // These limits apply to each phase separately, so a whole transfer may outlast timeoutSeconds;
  // the deadline checked in Tick bounds the caller's wait.
  client.set_connection_timeout(sec, usec);
  client.set_read_timeout(sec, usec);
  client.set_write_timeout(sec, usec);
  client.set_follow_location(true);
  httplib::Result res = client.Get(path);
  if (!res) return {false, url + ": " + httplib::to_string(res.error()) + " error"};
  if (res->status != 200) return {false, url + ": HTTP status " + std::to_string(res->status)};
  *body = res->body;
  return {true, {}};
}
#endif

}  // namespace

FetchResult RemoteConfigService::ReadSource(const std::string& source, double timeoutSeconds,
                                            std::map<std::string, std::string>* values) {
  // The third member sets noSource, which lets a caller tell "nothing configured" from a real
  // failure.
  if (source.empty()) return {false, "no remote configuration source is set", true};
  std::string body;
  if (StartsWith(source, "http://") || StartsWith(source, "https://")) {
    FetchResult r = ReadHttp(source, timeoutSeconds, &body);
    if (!r.ok) return r;
  } else if (source.find("://") != std::string::npos) {
    // Any other scheme is refused here rather than tried as a file name.
    return {false, source + ": only files and http:// or https:// URLs are fetched"};
  } else {
    std::ifstream in(source, std::ios::binary);
    if (!in) return {false, source + ": cannot be read"};
    std::ostringstream text;
    text << in.rdbuf();
    body = text.str();
  }
  JsonParseResult parsed = ParseJson(body, source);
  if (!parsed) return {false, parsed.error};
  return ValuesOf(parsed.value, source, values);
}

RemoteConfigService::RemoteConfigService(RemoteConfigOptions options, IPreferences* prefs)
    : options_(std::move(options)), prefs_(prefs) {
  if (!prefs_) return;
  PreferenceRead<std::string> kept = prefs_->ReadString(kActivatedKey);
  // Nothing has been activated yet: an ordinary first start, so nothing is logged.
  if (kept.status == PreferenceStatus::kAbsent) return;
  JsonParseResult parsed = kept ? ParseJson(kept.value, kActivatedKey) : JsonParseResult{};
  std::map<std::string, std::string> values;
  if (!kept || !parsed || !ValuesOf(parsed.value, kActivatedKey, &values).ok) {
    // Not ours to read: kept aside, so the next activation cannot lose it.
    const std::string aside = prefs_->KeepAside(kActivatedKey);
    Log::Errorf("Remote configuration: the activated values under \"{}\" cannot be read ({}); kept aside{}{}; "
                "starting without them",
                kActivatedKey, kept ? parsed.error : kept.stored, aside.empty() ? "" : " as ", aside);
    return;
  }
  active_ = std::move(values);
}

RemoteConfigService::~RemoteConfigService() {
  // Destroying a joinable thread would terminate the program. The join waits for a transfer still
  // running; callbacks still queued are dropped without being called.
  if (worker_.joinable()) worker_.join();
  for (auto& t : finished_)
    if (t.joinable()) t.join();
}

void RemoteConfigService::CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) {
  const DependencyStatus status = options_.dependencies;
  ready_.push_back([this, status, done = std::move(done)] {
    // available_ changes only when Tick delivers this, not when the check is requested.
    available_ = status == DependencyStatus::Available;
    if (done) done(status);
  });
}

std::string RemoteConfigService::DefaultAppName() const { return available_ ? "[DEFAULT]" : ""; }

void RemoteConfigService::RequestInstanceTokenAsync(std::function<void(TaskStatus)> done) {
  // Decided at the time of the request, so a token asked for before Tick has delivered the
  // dependency check is Faulted.
  const bool ok = available_;
  ready_.push_back([ok, done = std::move(done)] {
    if (done) done(ok ? TaskStatus::Completed : TaskStatus::Faulted);
  });
}

void RemoteConfigService::FetchAsync(std::chrono::seconds cacheLifetime,
                                     std::function<void(const FetchResult&)> done) {
  // One fetch at a time. The refusal is queued too, so that done does not run inside FetchAsync.
  if (fetch_) {
    ready_.push_back([done = std::move(done)] {
      if (done) done({false, "a fetch is already on its way"});
    });
    return;
  }
  const auto now = std::chrono::steady_clock::now();
  // With a lifetime of 60 s and a fetch 20 s old, this reports success without filling fetched_; a
  // following ActivateFetched returns false if those values were already activated.
  if (everFetched_ && cacheLifetime.count() > 0 && now - fetchedAt_ < cacheLifetime) {
    ready_.push_back([done = std::move(done)] {
      if (done) done({true, {}});
    });
    return;
  }
  if (options_.source.empty()) {
    // Nothing to ask: the answer comes at the next Tick, without a worker.
    ready_.push_back([done = std::move(done)] {
      std::map<std::string, std::string> none;
      if (done) done(ReadSource({}, 0, &none));
    });
    return;
  }
  fetchDone_ = std::move(done);
  auto task = std::make_shared<FetchTask>();
  fetch_ = task;
  deadline_ = now + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                        std::chrono::duration<double>(std::max(0.0, options_.timeoutSeconds)));
  // This worker has already marked its task done, so the join is short; assigning over a joinable
  // thread would terminate the program.
  if (worker_.joinable()) worker_.join();
  // The worker owns copies of what it reads and writes only its task.
  worker_ = std::thread([task, source = options_.source, timeout = options_.timeoutSeconds] {
    std::map<std::string, std::string> values;
    FetchResult result = ReadSource(source, timeout, &values);
    // Locked only after the blocking read, so Tick does not wait for the transfer.
    std::lock_guard lock(task->mutex);
    task->result = std::move(result);
    task->values = std::move(values);
    task->done = true;
  });
}

void RemoteConfigService::FinishFetch(const FetchResult& result, std::map<std::string, std::string> values) {
  // Cleared before the callback runs, so that the callback may start another fetch.
  fetch_.reset();
  if (result.ok) {
    // Replaces an earlier fetch that was not activated. A failed fetch leaves both that one and
    // the active values alone.
    fetched_ = std::move(values);
    fetchedAt_ = std::chrono::steady_clock::now();
    everFetched_ = true;
  }
  // Moved to a local first, because a new FetchAsync from inside the callback assigns fetchDone_
  // again.
  auto done = std::move(fetchDone_);
  fetchDone_ = nullptr;
  if (done) done(result);
}

bool RemoteConfigService::ActivateFetched() {
  if (!fetched_) return false;
  active_ = std::move(*fetched_);
  // A moved-from optional still counts as filled; without the reset a second call would activate
  // leftovers.
  fetched_.reset();
  if (prefs_) {
    Json kept = Json::object();
    for (const auto& [k, v] : active_) kept[k] = v;
    prefs_->SetString(kActivatedKey, kept.dump());
  }
  return true;
}

ConfigValue RemoteConfigService::GetValue(const std::string& key) const {
  // The active set is replaced whole, so a key gone from the source falls back to its default,
  // while an active empty text still wins over one.
  if (auto it = active_.find(key); it != active_.end()) return {it->second, ValueSource::Remote};
  if (auto it = defaults_.find(key); it != defaults_.end()) return {it->second, ValueSource::Default};
  return {};
}

std::vector<std::string> RemoteConfigService::Keys() const {
  // The set merges keys present in both maps and gives the sorted order.
  std::set<std::string> keys;
  for (const auto& [k, v] : active_) keys.insert(k);
  for (const auto& [k, v] : defaults_) keys.insert(k);
  return {keys.begin(), keys.end()};
}

// Replaces the earlier defaults as a whole; nothing is merged.
void RemoteConfigService::SetDefaults(const std::map<std::string, std::string>& defaults) { defaults_ = defaults; }

void RemoteConfigService::Tick() {
  // Callbacks may queue further tasks: those wait for the next Tick.
  std::vector<std::function<void()>> due;
  due.swap(ready_);
  for (auto& f : due) f();
  // Checked after the queued callbacks, since one of them may have started a fetch.
  if (!fetch_) return;
  std::shared_ptr<FetchTask> task = fetch_;
  bool done = false;
  FetchResult result;
  std::map<std::string, std::string> values;
  {
    std::lock_guard lock(task->mutex);
    if (task->done) {
      done = true;
      result = task->result;
      values = std::move(task->values);
    }
  }
  // Tested before the deadline, so a result that is in by this Tick counts even if it came late.
  if (done) {
    FinishFetch(result, std::move(values));
  } else if (std::chrono::steady_clock::now() >= deadline_) {
    // The transfer is left to end on its own; what it brings is dropped.
    finished_.push_back(std::move(worker_));
    // worker_ is empty by now, so a retry from the callback does not block on the late transfer,
    // whose task is no longer polled.
    FinishFetch({false, options_.source + ": no answer within " + fmt::format("{:g}", options_.timeoutSeconds) +
                            " s"},
                {});
  }
}

}  // namespace fw::sdk
