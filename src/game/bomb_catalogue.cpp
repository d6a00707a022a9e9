/*
 * Gathers the facts of the listed bomb templates, either by building prototypes or from a cache
 * file, and keeps them for later callers. ReadBombInfos is the way in: it asks BombFactsCacheKey
 * for a key, tries ReadFactsCache, and on a miss runs CollectBombInfos and hands a faultless
 * result to WriteFactsCache. Both paths give one flat list in package order, repeats included. The
 * cache is taken whole or not at all: one bad or absent entry sends the whole list through the
 * full read.
 */
#include "game/bomb_catalogue.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <map>
#if defined(__unix__)
#include <unistd.h>
#endif

#include "engine/assets/asset_library.h"
#include "engine/core/world.h"
#include "engine/json/json.h"
#include "engine/platform/build_identity.h"
#include "bomb/bomb_info.h"

namespace fw {

std::vector<BombFacts> CollectBombInfos(World&, AssetLibrary& assets,
                                        const std::vector<BombsLevelConfig>& packages,
                                        std::vector<std::string>* errors) {
  std::vector<BombFacts> out;
  std::map<std::string, BombFacts> built;  // a template listed twice is read once
  for (const BombsLevelConfig& package : packages) {
    for (const std::string& name : package.bombs) {
      auto it = built.find(name);
      // Only templates that were read enter `built`; one that failed is tried and reported again
      // at each further listing. For the list a, b, a the prototype of a is asked for once and its
      // facts are put out twice.
      if (it == built.end()) {
        // The asleep prototype a bomb start copies, built here to be read;
        // the library keeps the recently used ones only.
        std::string error;
        const GameObject* bomb = assets.Prototype(name, &error);
        if (!bomb) {
          if (errors) errors->push_back(error);
          continue;
        }
        const BombInfo* info = bomb->GetComponent<BombInfo>();
        if (!info) {
          const std::string msg = "templates/" + name + ".json: the root object has no BombInfo";
          if (errors) errors->push_back(msg);
          continue;
        }
        // The facts are taken out as values here, so the list does not depend on the prototype
        // once the library lets it go.
        it = built.emplace(name, BombFactsOf(*info, name)).first;
      }
      out.push_back(it->second);
    }
  }
  return out;
}

namespace {

// Part of the key, so a file written under another number fails the key comparison and is written
// anew.
constexpr int kFactsCacheVersion = 2;
// Far above any real list of bombs: a larger file is not one of ours.
constexpr std::uintmax_t kFactsCacheMaxBytes = 16u << 20;

// A sum of the facts as written, so that a file damaged in place (a changed
// digit is still JSON of the right kinds) is read again rather than trusted.
std::string FactsSum(const Json& bombs) {
  // Each byte is xored in before the multiplication, so the order counts as well as the content.
  // The text is dumped from the members both when writing and when reading, so the layout of the
  // file plays no part.
  std::uint64_t h = 1469598103934665603ull;
  for (const unsigned char c : bombs.dump()) h = (h ^ c) * 1099511628211ull;
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(h));
  return hex;
}

// The whole file into `out` (its buffer is reused: every start reads every
// template for the key).
bool ReadWhole(const std::filesystem::path& path, std::string* out) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  out->clear();
  char chunk[1 << 14];
  // fread gives 0 both at the end and on an error; ferror tells them apart, so a read broken off
  // halfway is not taken for a short file. An empty file is a success with an empty `out`.
  size_t n = 0;
  while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0) out->append(chunk, n);
  const bool ok = !std::ferror(f);
  std::fclose(f);
  return ok;
}

// The member names must match those FactsFromJson looks up. The template's name is not among them,
// as WriteFactsCache files the entry under it.
Json FactsToJson(const BombFacts& f) {
  Json j = Json::object();
  j["sublevelIndex"] = f.sublevelIndex;
  j["moduleCount"] = f.moduleCount;
  j["modulesToSolve"] = f.modulesToSolve;
  j["fixedModuleOrder"] = f.fixedModuleOrder;
  j["mandatoryModulesID"] = f.mandatoryModulesID;
  j["specialEventModules"] = f.specialEventModules;
  j["useExtraTime"] = f.useExtraTime;
  j["extraTime"] = f.extraTime;
  j["penaltyDeltaTime"] = f.penaltyDeltaTime;
  j["moduleTimes"] = f.moduleTimes;
  // Written only when the optional holds a value. On reading, an absent member leaves it empty, so
  // "no time" stays different from a time of 0.
  if (f.blockingPanelTime) j["blockingPanelTime"] = *f.blockingPanelTime;
  j["crateModules"] = f.crateModules;
  j["hasCrate"] = f.hasCrate;
  j["crateLocks"] = f.crateLocks;
  return j;
}

// False when any member is missing or of another kind: the entry is then not
// trusted and the bombs are read again.
bool FactsFromJson(const Json& j, std::string name, BombFacts* out) {
  if (!j.is_object()) return false;
  // Filled aside and moved out at the end, so a refused entry leaves `out` as it was.
  BombFacts f;
  f.templateName = std::move(name);
  auto integer = [&](const char* key, int* v) {
    const auto it = j.find(key);
    if (it == j.end() || !it->is_number_integer()) return false;
    // Read wide, then checked: 3000000000 is a valid JSON integer but does not fit a 32-bit int,
    // and is refused instead of being changed by the cast.
    const auto wide = it->get<std::int64_t>();
    if (wide < std::numeric_limits<int>::min() || wide > std::numeric_limits<int>::max()) return false;
    *v = static_cast<int>(wide);
    return true;
  };
  // Only what a float holds: a larger number would not convert.
  auto real = [](const Json& e, float* v) {
    if (!e.is_number()) return false;
    const double d = e.get<double>();
    if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) return false;
    *v = static_cast<float>(d);
    return true;
  };
  auto number = [&](const char* key, float* v) {
    const auto it = j.find(key);
    return it != j.end() && real(*it, v);
  };
  auto flag = [&](const char* key, bool* v) {
    const auto it = j.find(key);
    if (it == j.end() || !it->is_boolean()) return false;
    *v = it->get<bool>();
    return true;
  };
  auto integers = [&](const char* key, std::vector<int>* v) {
    const auto it = j.find(key);
    if (it == j.end() || !it->is_array()) return false;
    for (const Json& e : *it) {
      if (!e.is_number_integer()) return false;
      v->push_back(e.get<int>());
    }
    return true;
  };
  if (!integer("sublevelIndex", &f.sublevelIndex) || !integer("moduleCount", &f.moduleCount) ||
      !integer("modulesToSolve", &f.modulesToSolve) || !flag("fixedModuleOrder", &f.fixedModuleOrder) ||
      !integers("mandatoryModulesID", &f.mandatoryModulesID) ||
      !integers("specialEventModules", &f.specialEventModules) || !flag("useExtraTime", &f.useExtraTime) ||
      !number("extraTime", &f.extraTime) || !number("penaltyDeltaTime", &f.penaltyDeltaTime) ||
      !integers("crateModules", &f.crateModules) || !flag("hasCrate", &f.hasCrate) ||
      !integer("crateLocks", &f.crateLocks))
    return false;
  const auto times = j.find("moduleTimes");
  if (times == j.end() || !times->is_array()) return false;
  for (const Json& e : *times) {
    float t = 0.f;
    if (!real(e, &t)) return false;
    f.moduleTimes.push_back(t);
  }
  // The two members must agree: an entry with moduleCount 3 and two times is refused.
  if (static_cast<int>(f.moduleTimes.size()) != f.moduleCount) return false;
  if (const auto panel = j.find("blockingPanelTime"); panel != j.end()) {
    float t = 0.f;
    if (!real(*panel, &t)) return false;
    f.blockingPanelTime = t;
  }
  *out = std::move(f);
  return true;
}

// Every listed template's facts from the cache, or false.
bool ReadFactsCache(const std::string& file, const std::string& key, const std::vector<BombsLevelConfig>& packages,
                    std::vector<BombFacts>* out) {
  std::error_code ec;
  // The size is asked first so that an oversized file is never loaded. A missing file, as at a
  // first start, sets `ec` and ends here.
  const std::uintmax_t size = std::filesystem::file_size(file, ec);
  if (ec || size > kFactsCacheMaxBytes) return false;
  std::string text;
  if (!ReadWhole(file, &text)) return false;
  const JsonParseResult parsed = ParseJson(text, file);
  const Json& root = parsed.value;
  if (!root.is_object()) return false;
  const auto k = root.find("key");
  const auto bombs = root.find("bombs");
  const auto sum = root.find("sum");
  // The key ties the file to the templates and the build, the sum ties the members to what was
  // written. Each kind is checked before its value is taken.
  if (k == root.end() || !k->is_string() || k->get<std::string>() != key || bombs == root.end() ||
      !bombs->is_object() || sum == root.end() || !sum->is_string() || sum->get<std::string>() != FactsSum(*bombs))
    return false;
  std::vector<BombFacts> facts;
  for (const BombsLevelConfig& package : packages) {
    for (const std::string& name : package.bombs) {
      // Looked up in the order of the packages, not of the file, so the result lines up with what
      // CollectBombInfos gives. A single name without a usable entry refuses the whole cache.
      const auto it = bombs->find(name);
      BombFacts f;
      if (it == bombs->end() || !FactsFromJson(*it, name, &f)) return false;
      facts.push_back(std::move(f));
    }
  }
  *out = std::move(facts);
  return true;
}

// Written aside and renamed, so a start that is killed leaves no half file.
void WriteFactsCache(const std::string& file, const std::string& key, const std::vector<BombFacts>& facts) {
  Json bombs = Json::object();
  // A template listed twice lands on the same member, so the file holds it once.
  for (const BombFacts& f : facts) bombs[f.templateName] = FactsToJson(f);
  Json root = Json::object();
  root["key"] = key;
  // Summed before the move below, which takes the members out of `bombs`.
  root["sum"] = FactsSum(bombs);
  root["bombs"] = std::move(bombs);
  const std::string bytes = root.dump();
  std::error_code ec;
  std::filesystem::create_directories(std::filesystem::path(file).parent_path(), ec);
  std::string tmp = file + ".tmp";
#if defined(__unix__)
  tmp += std::to_string(::getpid());  // two starts on one folder do not share a half file
#endif
  {
    std::ofstream f(tmp, std::ios::binary | std::ios::trunc);
    // Flushed before it is judged, because a full disk may show only when the buffered bytes go
    // out. The stream is closed before the removal, as some systems refuse to delete an open file.
    if (!f || !f.write(bytes.data(), static_cast<std::streamsize>(bytes.size())) || !f.flush()) {
      f.close();
      std::filesystem::remove(tmp, ec);
      return;
    }
  }
  // Both names lie in one folder, so the finished file takes the old one's place in one step. If
  // that fails the old cache stays and the temporary file goes.
  std::filesystem::rename(tmp, file, ec);
  if (ec) std::filesystem::remove(tmp, ec);
}

std::vector<std::string> ListedNames(const std::vector<BombsLevelConfig>& packages) {
  std::vector<std::string> names;
  for (const BombsLevelConfig& package : packages) names.insert(names.end(), package.bombs.begin(), package.bombs.end());
  return names;
}

}  // namespace

std::string BombFactsCacheKey(const std::string& assetsDir) {
  const std::string& build = BuildIdentity();
  if (build.empty()) return {};
  namespace fs = std::filesystem;
  const fs::path root = fs::path(assetsDir) / "templates";
  std::vector<std::string> files;
  std::error_code ec;
  for (fs::recursive_directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec))
    if (it->is_regular_file(ec)) files.push_back(it->path().lexically_relative(root).generic_string());
  // A walk cut short would give a key for only part of the templates, so an error gives no key.
  if (ec) return {};
  // The order of the walk is up to the file system; sorted, the same files give the same key.
  std::sort(files.begin(), files.end());
  // The key changes with any template's name or bytes: std::hash is fixed
  // within one build, and the build is part of the key.
  const std::hash<std::string_view> hash;
  std::uint64_t h = 1469598103934665603ull;
  auto mix = [&h](std::uint64_t v) { h = (h ^ v) * 1099511628211ull + (h >> 29); };
  std::string bytes;
  for (const std::string& name : files) {
    if (!ReadWhole(root / name, &bytes)) return {};
    mix(hash(name));
    mix(bytes.size());
    mix(hash(bytes));
  }
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(h));
  return std::to_string(kFactsCacheVersion) + ":" + build + ":" + std::to_string(files.size()) + ":" + hex;
}

std::vector<BombFacts> ReadBombInfos(World& world, AssetLibrary& assets,
                                     const std::vector<BombsLevelConfig>& packages,
                                     std::vector<std::string>* errors, const std::string& cacheFile) {
  const std::string key = cacheFile.empty() ? std::string() : BombFactsCacheKey(assets.assetsDir());
  std::vector<BombFacts> facts;
  if (!key.empty() && ReadFactsCache(cacheFile, key, packages, &facts)) return facts;
  // Collected apart from `errors`, which may be null or already hold older entries: only the
  // faults of this read decide whether the cache is written.
  std::vector<std::string> found;
  facts = CollectBombInfos(world, assets, packages, &found);
  if (!key.empty() && found.empty()) WriteFactsCache(cacheFile, key, facts);
  if (errors) errors->insert(errors->end(), found.begin(), found.end());
  return facts;
}

void BombCatalogue::Keep(const std::vector<BombsLevelConfig>& packages, std::vector<BombFacts> facts) {
  // Tells "kept an empty list" from "nothing kept yet": after Keep with no packages, For answers
  // an empty request; before any Keep it gives null.
  kept_ = true;
  names_ = ListedNames(packages);
  facts_ = std::move(facts);
}

const std::vector<BombFacts>* BombCatalogue::For(const std::vector<BombsLevelConfig>& packages) const {
  // Compares the flattened names in order: {a, b}, {c} matches {a}, {b, c}, which flatten to the
  // same list, but not {b, a}, {c}. The pointer given is to the member, so the next Keep changes
  // what it shows.
  if (!kept_ || ListedNames(packages) != names_) return nullptr;
  return &facts_;
}

}  // namespace fw
