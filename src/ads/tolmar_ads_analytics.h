#pragma once
// The single road of analytics events. This first version records what the
// game sends (name, back-end mask, parameters) and keeps the hub's level
// numbers; the back-ends and default parameters come with the analytics hub.
#include <nlohmann/json.hpp>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace fw {

class World;

// Bit mask of analytics back-ends.
enum class AnalyticsType : std::int32_t {
  Facebook = 1,
  AppMetrica = 2,
  Firebase = 4,
  Appsflyer = 8,
  UA = 12,
  All = 15,
};

class TolmarAdsAnalytics {
 public:
  using Params = nlohmann::ordered_json;  // an object of name -> value

  struct SentEvent {
    std::string name;
    AnalyticsType mask;
    Params params;
  };

  // The world's hub, made on first use.
  static TolmarAdsAnalytics& Instance(World& world);

  void CustomEvent(const std::string& name, const Params& parameters = Params::object(),
                   AnalyticsType mask = AnalyticsType::AppMetrica);

  int LevelNumber = 0;
  int SubLevelNumber = 0;
  double Coins = 0.0;

  const std::vector<SentEvent>& sent() const { return sent_; }
  int Count(const std::string& name) const;
  std::map<std::string, int> CountsByName() const;

 private:
  std::vector<SentEvent> sent_;
};

}  // namespace fw
