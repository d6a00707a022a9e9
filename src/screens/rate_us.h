#pragma once
// The rating prompt is not offered to the player: the controller's calls into
// it end in a log line or nothing.
#include <string>

namespace fw {

class RateUsManager {
 public:
  static constexpr bool IsRateUsAvailable = false;
  static void ShowRateUsPopup(const std::string& /*appId*/, bool /*isDebug*/) {}
};

class StoreReview {
 public:
  // Writes "Asked for review".
  static void CallForReview();
};

}  // namespace fw
