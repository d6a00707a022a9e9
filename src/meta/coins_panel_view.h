#pragma once
// The coin counter at the top of the screen: it follows the player's coins,
// counts to a new balance smoothly with a sparkle when it grows, and slides
// in on demand for a few seconds (or for good while forced). Rewards fly to
// its reward tag.
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/log/call_journal.h"
#include "engine/reactive/disposable.h"

namespace fw {

class Animator;
class CoinsPanelView;
class GameObject;
class ParticleSystem;
class UiImage;
class UiText;
class User;

// Keeps the view's number on the player's coins.
class CoinsPanelPresenter {
 public:
  // Shows the current amount at once, then follows every change.
  void Init(CoinsPanelView& view, User& user);
  void Destroy();
  // One delivered amount.
  void OnAmount(double value);

 private:
  CoinsPanelView* view_ = nullptr;  // the view owns the presenter
  Disposable subscription_;
};

class CoinsPanelView : public Component, public CallJournal {
  FW_COMPONENT(CoinsPanelView)
 public:
  static constexpr const char* kViewId = "CoinsPanel";
  static constexpr float kShowSeconds = 5.f;

  std::string format = "0";  // kept for the layout's data; the counters use ToFormatedValue
  float updateDuration = 0.5f;
  ParticleSystem* increaseFX = nullptr;
  Animator* m_coinsBarAnim = nullptr;
  UiImage* m_IconImage = nullptr;
  std::vector<UiText*> m_coinsCounters;
  GameObject* m_RewardTag = nullptr;  // where flying coins land
  bool m_isForceShow = false;
  // Raised with true when the bar slides in, false when it slides out.
  Event<bool> OnShowCoinsBarEvent;

  // The shown amount; setting it writes every counter.
  double text() const { return m_coinsCount; }
  void SetText(double value);
  GameObject* RewardTag() const { return m_RewardTag; }
  UiImage* IconImage() const { return m_IconImage; }

  void ShowCoinsBar();
  void ForceShowCoinsBar();
  void ShowIncreaseFX();
  // Counts from the shown amount to `to` after `delay` seconds.
  void StartCount(double to, float delay, float duration);
  bool counting() const { return IsRunning(count_); }
  bool barShown() const { return barShown_; }

  // The controller's switch for the whole panel.
  bool shown = true;
  void Show();
  void Hide();

 protected:
  void Awake() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  Routine Count(double from, double to, float delay, float duration);
  Routine HideAfter();

  double m_coinsCount = 0.0;
  double countTarget_ = 0.0;
  bool barShown_ = false;
  RoutineHandle count_, hide_;
  CoinsPanelPresenter presenter_;
};

}  // namespace fw
