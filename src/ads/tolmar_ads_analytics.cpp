#include "ads/tolmar_ads_analytics.h"

#include "engine/core/world.h"

namespace fw {

TolmarAdsAnalytics& TolmarAdsAnalytics::Instance(World& world) {
  return world.OwnedService<TolmarAdsAnalytics>([] { return std::make_shared<TolmarAdsAnalytics>(); });
}

void TolmarAdsAnalytics::CustomEvent(const std::string& name, const Params& parameters, AnalyticsType mask) {
  sent_.push_back({name, mask, parameters.is_object() ? parameters : Params::object()});
}

int TolmarAdsAnalytics::Count(const std::string& name) const {
  int n = 0;
  for (auto& e : sent_) n += e.name == name;
  return n;
}

std::map<std::string, int> TolmarAdsAnalytics::CountsByName() const {
  std::map<std::string, int> out;
  for (auto& e : sent_) ++out[e.name];
  return out;
}

}  // namespace fw
