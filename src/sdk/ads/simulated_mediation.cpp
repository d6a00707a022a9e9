/*
 * Acts as an ad network on a clock of its own, which moves only in Tick. Load and show calls
 * change flags at once and queue their answers through At; Tick then runs the answers that have
 * come due and so reaches the listener. Init must name the interstitial or banner unit before its
 * loads do anything, while rewarded videos load from Init on and again after each finished show.
 * Fill and show failures are drawn from one seeded generator, so results depend on the seed and on
 * the order of calls.
 */
#include "sdk/ads/simulated_mediation.h"

#include <algorithm>

#include "engine/json/json_reader.h"

namespace fw::sdk {

// Reads into a copy of `out` and assigns it back only when no error was found, so a failed read
// leaves `out` as it was. `error` may be null; otherwise it gets the messages joined.
bool MediationProfile::FromJson(const Json& j, MediationProfile& out, std::string* error) {
  JsonErrors errors;
  JsonFieldReader in(j, errors, "ad_network");
  MediationProfile p = out;
  auto unit = [&](const char* name, Unit& u) {
    if (auto r = in.OptionalObject(name)) {
      r->Optional("fill", u.fill);
      r->Optional("load_seconds", u.loadSeconds);
    }
  };
  if (in.ExpectObject()) {
    unit("rewarded", p.rewarded);
    unit("interstitial", p.interstitial);
    unit("banner", p.banner);
    in.Optional("show_failure_rate", p.showFailureRate);
    in.Optional("video_seconds", p.videoSeconds);
    in.Optional("interstitial_seconds", p.interstitialSeconds);
    in.Optional("reward", p.reward);
    in.Optional("reward_delay_seconds", p.rewardDelaySeconds);
    in.Optional("instant_rewards", p.instantRewards);
  }
  // Collects a message and goes on, so one run reports all the bad values together.
  auto check = [&](bool ok, const std::string& what) {
    if (!ok) errors.Add("ad_network." + what);
  };
  for (auto [name, u] : {std::pair{"rewarded", &p.rewarded}, std::pair{"interstitial", &p.interstitial},
                         std::pair{"banner", &p.banner}}) {
    // Stated as what must hold, so a NaN fails as well.
    check(u->fill >= 0.0 && u->fill <= 1.0, std::string(name) + ".fill: expected 0..1");
    check(u->loadSeconds >= 0.0, std::string(name) + ".load_seconds: expected 0 or more");
  }
  check(p.showFailureRate >= 0.0 && p.showFailureRate <= 1.0, "show_failure_rate: expected 0..1");
  check(p.videoSeconds >= 0.0 && p.interstitialSeconds >= 0.0 && p.rewardDelaySeconds >= 0.0,
        "video_seconds, interstitial_seconds, reward_delay_seconds: expected 0 or more");
  // FinishShow compares these exact words, and a misspelt one would silently pay no reward.
  check(p.reward == "before_close" || p.reward == "after_close" || p.reward == "missing",
        "reward: expected \"before_close\", \"after_close\" or \"missing\", got \"" + p.reward + "\"");
  if (!errors.empty()) {
    if (error) *error = errors.Joined();
    return false;
  }
  out = p;
  return true;
}

SimulatedMediation::SimulatedMediation(MediationProfile profile, std::uint64_t seed)
    : profile_(std::move(profile)), random_(seed) {}

// A certain chance returns without drawing, so it does not advance the random sequence.
bool SimulatedMediation::Roll(double chance) { return chance >= 1.0 || random_.NextDouble() < chance; }

// Even with a delay of 0 the call waits for Tick and does not run inside the method that queued
// it. The order number keeps calls due at the same time in the order they were queued.
void SimulatedMediation::At(double delay, std::function<void()> call) {
  due_.push_back({now_ + std::max(0.0, delay), nextOrder_++, std::move(call)});
}

void SimulatedMediation::Tick(double seconds) {
  // The clock jumps to the end of the tick first, and callbacks count from there: in a Tick(10)
  // from 0, a call due at 4 that schedules another 3 seconds later sets it for 13, not 7.
  now_ += std::max(0.0, seconds);
  // A callback may schedule more; those due by now run in the same tick.
  for (;;) {
    auto next = std::min_element(due_.begin(), due_.end(), [](const Due& a, const Due& b) {
      return a.time != b.time ? a.time < b.time : a.order < b.order;
    });
    if (next == due_.end() || next->time > now_) return;
    // Taken out and erased before it runs, because the call may add to due_ and make `next`
    // invalid.
    std::function<void()> call = std::move(next->call);
    due_.erase(next);
    call();
  }
}

bool SimulatedMediation::initialised(AdUnit unit) const {
  return std::find(initialised_.begin(), initialised_.end(), unit) != initialised_.end();
}

void SimulatedMediation::Init(const std::string& /*appKey*/, AdUnit unit) {
  if (initialised(unit)) return;
  initialised_.push_back(unit);
  // Rewarded videos load by themselves once the unit is started.
  if (unit == AdUnit::RewardedVideo) LoadRewarded();
}

// Keeps at most one load under way. Whether it fills is drawn now, though the result shows when
// the load time is over.
void SimulatedMediation::LoadRewarded(double delay) {
  if (rewardedLoading_ || rewardedAvailable_) return;
  rewardedLoading_ = true;
  const bool filled = Roll(profile_.rewarded.fill);
  At(delay + profile_.rewarded.loadSeconds, [this, filled] {
    // Has to be cleared before the retry below, or LoadRewarded would return at its first check.
    rewardedLoading_ = false;
    if (filled) {
      rewardedAvailable_ = true;
      if (listener_) listener_->RewardedVideoAvailabilityChangedEvent(true);
    } else {
      LoadRewarded(kRetrySeconds);  // the network keeps trying, as mediation does
    }
  });
}

void SimulatedMediation::LoadInterstitial() {
  // A call that is too early or not needed is dropped without any callback. After a failed load
  // nothing retries by itself; the caller has to ask again.
  if (!initialised(AdUnit::Interstitial) || interstitialLoading_ || interstitialReady_) return;
  interstitialLoading_ = true;
  const bool filled = Roll(profile_.interstitial.fill);
  At(profile_.interstitial.loadSeconds, [this, filled] {
    interstitialLoading_ = false;
    interstitialReady_ = filled;
    if (!listener_) return;
    if (filled)
      listener_->InterstitialAdReadyEvent();
    else
      listener_->InterstitialAdLoadFailedEvent({509, "No fill"});
  });
}

// There is no check for a load under way: each call on a started unit draws and answers for
// itself, and the latest answer decides bannerLoaded_.
void SimulatedMediation::LoadBanner() {
  if (!initialised(AdUnit::Banner)) return;
  const bool filled = Roll(profile_.banner.fill);
  At(profile_.banner.loadSeconds, [this, filled] {
    bannerLoaded_ = filled;
    if (!listener_) return;
    if (filled)
      listener_->BannerAdLoadedEvent();
    else
      listener_->BannerAdLoadFailedEvent({606, "No fill"});
  });
}

void SimulatedMediation::ShowInterstitial() {
  // The draw comes last, so it is made just for a show that could happen: a failure rate of 0.2
  // becomes a 0.8 chance of success. A show that fails this way leaves the loaded ad ready for
  // another try.
  if (showing_ != Showing::None || !interstitialReady_ || !Roll(1.0 - profile_.showFailureRate)) {
    At(0, [this] {
      if (listener_) listener_->InterstitialAdShowFailedEvent({520, "Show failed"});
    });
    return;
  }
  interstitialReady_ = false;
  showing_ = Showing::Interstitial;
  showEnds_ = now_ + profile_.interstitialSeconds;
  // Ties the timer below to this show. If show 1 is closed by the viewer, FinishShow raises the
  // number to 2 and the next show takes 3, so the old timer finds a different number and does
  // nothing.
  const std::uint64_t id = ++showId_;
  At(0, [this] {
    if (!listener_) return;
    listener_->InterstitialAdOpenedEvent();
    listener_->InterstitialAdShowSucceededEvent();
  });
  At(profile_.interstitialSeconds, [this, id] {
    if (id == showId_ && showing_ == Showing::Interstitial) FinishShow(false);
  });
}

void SimulatedMediation::ShowRewardedVideo() {
  if (showing_ != Showing::None || !rewardedAvailable_ || !Roll(1.0 - profile_.showFailureRate)) {
    At(0, [this] {
      if (listener_) listener_->RewardedVideoAdShowFailedEvent({1022, "Show failed"});
    });
    return;
  }
  // Availability drops at once, so a second call before the next Tick fails, while the listener
  // hears of it in that Tick.
  rewardedAvailable_ = false;
  showing_ = Showing::RewardedVideo;
  showEnds_ = now_ + profile_.videoSeconds;
  const std::uint64_t id = ++showId_;
  At(0, [this] {
    if (!listener_) return;
    listener_->RewardedVideoAvailabilityChangedEvent(false);
    listener_->RewardedVideoAdOpenedEvent();
    listener_->RewardedVideoAdStartedEvent();
  });
  At(profile_.videoSeconds, [this, id] {
    if (id == showId_ && showing_ == Showing::RewardedVideo) FinishShow(false);
  });
}

double SimulatedMediation::secondsLeft() const {
  // Clamped because Tick moves the clock past the end before the finishing call runs, and other
  // callbacks may ask in between.
  return showing_ == Showing::None ? 0.0 : std::max(0.0, showEnds_ - now_);
}

void SimulatedMediation::CloseByViewer() {
  // Closing exactly at the end is not early: a 30 second video begun at 10 pays when closed at 40,
  // but not at 39.
  if (showing_ != Showing::None) FinishShow(now_ < showEnds_);
}

void SimulatedMediation::FinishShow(bool early) {
  const Showing was = showing_;
  // The show is over before the listener is told, so its callbacks see nothing playing and an
  // earlier timer no longer matches.
  showing_ = Showing::None;
  ++showId_;
  if (was == Showing::Interstitial) {
    if (listener_) listener_->InterstitialAdClosedEvent();
    return;
  }
  IMediationListener* l = listener_;
  const MediationPlacement placement{"DefaultRewardedVideo", "Virtual Item", 1};
  // Sent for an early close too, so it does not mean that the reward was earned.
  if (l) l->RewardedVideoAdEndedEvent();
  const bool pays = !early && profile_.reward != "missing";
  if (pays && profile_.reward == "before_close" && l) l->RewardedVideoAdRewardedEvent(placement);
  if (l) l->RewardedVideoAdClosedEvent();
  if (pays && profile_.reward == "after_close")
    At(profile_.rewardDelaySeconds, [this, placement] {
      // The listener is read again when the reward falls due, as it may have been changed or
      // removed since the close.
      if (listener_) listener_->RewardedVideoAdRewardedEvent(placement);
    });
  // ShowRewardedVideo has already cleared the availability, so this starts loading the next video,
  // whether or not this one paid.
  LoadRewarded();
}

}  // namespace fw::sdk
