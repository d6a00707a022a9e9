/*
 * Builds the simulated network's ad interface from code and keeps it in step with the network by
 * polling. Attach stores the network, calls Build the first time and then Mirror; after that
 * LateUpdate calls Mirror, which switches the full-screen ad and the banner on or off and rewrites
 * the texts. The one thing that flows back is a press on the close button, passed on as
 * CloseByViewer.
 */
#include "sdk/ads/mediation_overlay.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "sdk/ads/simulated_mediation.h"

namespace fw::sdk {

namespace {

constexpr int kUiLayer = 5;
// Above every canvas of the game: an ad covers the whole app.
constexpr int kSortingOrder = 1000;

// The colour is packed as red, green, blue, alpha from the highest byte down: 0xFFB23AFF gives
// 1.0, 178 / 255, 58 / 255 and 1.0.
glm::vec4 Rgba(unsigned rgba) {
  return {((rgba >> 24) & 0xFF) / 255.f, ((rgba >> 16) & 0xFF) / 255.f,
          ((rgba >> 8) & 0xFF) / 255.f, (rgba & 0xFF) / 255.f};
}

// Where the two anchors coincide, sizeDelta is the size itself; where they span the parent, it is
// added to the parent's size. So "Art" is 820 units wide, and "Inner", stretched over it with -90,
// is 730.
GameObject* Element(World& world, const char* name, Transform* parent, glm::vec2 anchorMin,
                    glm::vec2 anchorMax, glm::vec2 sizeDelta, glm::vec2 position = {0.f, 0.f},
                    glm::vec2 pivot = {0.5f, 0.5f}) {
  GameObject* o = world.CreateObject(name, parent);
  o->SetLayer(kUiLayer);
  auto* rect = o->AddComponent<RectTransform>();
  rect->anchorMin = anchorMin;
  rect->anchorMax = anchorMax;
  rect->sizeDelta = sizeDelta;
  rect->anchoredPosition = position;
  rect->pivot = pivot;
  return o;
}

// Decoration passes false for catchesPresses, so a press goes to what should receive it and not to
// a picture on top.
UiImage* Paint(GameObject* o, unsigned rgba, float cornerRadius = 0.f, bool catchesPresses = true) {
  auto* image = o->AddComponent<UiImage>();
  image->color = Rgba(rgba);
  image->cornerRadius = cornerRadius;
  image->raycastTarget = catchesPresses;
  return image;
}

// The text gets its own object stretched over the parent, so callers place the parent and the
// label follows.
UiText* Label(World& world, GameObject* parent, const char* text, float size, unsigned rgba) {
  GameObject* o = Element(world, "Label", &parent->transform(), {0.f, 0.f}, {1.f, 1.f}, {0.f, 0.f});
  auto* t = o->AddComponent<UiText>();
  t->text = text;
  t->fontSize = size;
  t->color = Rgba(rgba);
  t->wrap = false;
  return t;
}

// Gives the accessors below something lasting to return by reference before Build has made the
// texts; a temporary would dangle.
const std::string kEmpty;

}  // namespace

std::string MediationOverlay::CountdownText(double secondsLeft) {
  // Written as a negation so that NaN ends the count-down as well as zero and negative values.
  if (!(secondsLeft > 0.0)) return "Ad ended";
  // Rounds up, so 11.2 reads as 12 and the last fraction of a second still reads as 1, not 0.
  return "Ad ends in " + std::to_string(static_cast<long long>(std::ceil(secondsLeft)));
}

const std::string& MediationOverlay::countdownText() const {
  return countdown_ ? countdown_->text : kEmpty;
}
const std::string& MediationOverlay::titleText() const {
  return title_ ? title_->text : kEmpty;
}

// May be called again with another network, or with null, which hides both ads: the objects are
// built once and reused. Mirroring at once gives the new parts their right visibility without
// waiting for the next LateUpdate.
void MediationOverlay::Attach(SimulatedMediation* network) {
  network_ = network;
  if (!fullScreen_) Build();
  Mirror();
}

void MediationOverlay::Build() {
  World& w = world();
  gameObject().SetLayer(kUiLayer);
  auto* canvas = gameObject().AddComponent<Canvas>();
  canvas->referenceResolution = {1080.f, 1920.f};
  canvas->sortingOrder = kSortingOrder;
  Transform* root = &transform();

  // The full-screen ad: it catches every press, so the game behind gets none.
  fullScreen_ = Element(w, "Full Screen Ad", root, {0.f, 0.f}, {1.f, 1.f}, {0.f, 0.f});
  Paint(fullScreen_, 0x101624FF);
  GameObject* art = Element(w, "Art", &fullScreen_->transform(), {0.5f, 0.5f}, {0.5f, 0.5f},
                            {820.f, 820.f}, {0.f, 120.f});
  Paint(art, 0x2F7DE1FF, 120.f, false);
  GameObject* inner =
      Element(w, "Inner", &art->transform(), {0.f, 0.f}, {1.f, 1.f}, {-90.f, -90.f});
  Paint(inner, 0x5CA3F5FF, 90.f, false);
  title_ = Label(w, inner, "AD", 170.f, 0xFFFFFFFF);
  GameObject* caption = Element(w, "Caption", &fullScreen_->transform(), {0.f, 0.5f}, {1.f, 0.5f},
                                {-120.f, 120.f}, {0.f, -420.f});
  caption_ = Label(w, caption, "", 52.f, 0xC8D2E6FF);
  GameObject* count = Element(w, "Countdown", &fullScreen_->transform(), {0.f, 0.5f}, {1.f, 0.5f},
                              {-120.f, 110.f}, {0.f, -540.f});
  countdown_ = Label(w, count, "", 64.f, 0xFFB23AFF);
  // Anchor and pivot are both the top right corner, so the 130-unit button sits 40 in from the
  // right and 60 down. The corner radius of 65, half its side, makes it a circle.
  GameObject* close = Element(w, "Close Button", &fullScreen_->transform(), {1.f, 1.f}, {1.f, 1.f},
                              {130.f, 130.f}, {-40.f, -60.f}, {1.f, 1.f});
  Paint(close, 0xFFFFFF33, 65.f);
  Label(w, close, "X", 72.f, 0xFFFFFFFF);
  closeButton_ = close->AddComponent<UiButton>();
  // Reads network_ at the moment of the press, so the button follows a later Attach.
  closeButton_->onClick.Replace(closeToken_, [this] {
    if (network_) network_->CloseByViewer();
  });

  // The banner: the standard strip along the bottom edge.
  banner_ =
      Element(w, "Banner Ad", root, {0.f, 0.f}, {1.f, 0.f}, {0.f, 150.f}, {0.f, 0.f}, {0.5f, 0.f});
  Paint(banner_, 0xF4EBDCFF);
  GameObject* edge = Element(w, "Edge", &banner_->transform(), {0.f, 1.f}, {1.f, 1.f}, {0.f, 6.f},
                             {0.f, 0.f}, {0.5f, 1.f});
  Paint(edge, 0x2F7DE1FF, 0.f, false);
  GameObject* tag = Element(w, "Tag", &banner_->transform(), {0.f, 0.5f}, {0.f, 0.5f},
                            {100.f, 64.f}, {70.f, 0.f});
  Paint(tag, 0x2F7DE1FF, 16.f, false);
  Label(w, tag, "AD", 40.f, 0xFFFFFFFF);
  GameObject* line =
      Element(w, "Text", &banner_->transform(), {0.f, 0.f}, {1.f, 1.f}, {-260.f, 0.f}, {40.f, 0.f});
  Label(w, line, "Banner - simulated ad network", 48.f, 0x1E2A44FF);
}

void MediationOverlay::LateUpdate() {
  Mirror();
}

void MediationOverlay::Mirror() {
  // LateUpdate can come before Attach. Build makes all the parts together, so this one pointer
  // answers for the rest.
  if (!fullScreen_) return;
  const SimulatedMediation::Showing showing =
      network_ ? network_->showing() : SimulatedMediation::Showing::None;
  const bool full = showing != SimulatedMediation::Showing::None;
  // Compares first, so SetActive is called on a change and not in each frame.
  if (fullScreen_->activeSelf() != full) fullScreen_->SetActive(full);
  // A showing other than None can only have come from a network, so network_ is not null in here.
  // The texts are left alone while nothing plays, so countdownText() keeps its last value after an
  // ad closes.
  if (full) {
    const bool video = showing == SimulatedMediation::Showing::RewardedVideo;
    title_->text = video ? "VIDEO" : "AD";
    // Closing a video early forfeits its reward: the viewer is told so.
    caption_->text = video ? "Watch to the end for the reward" : "Simulated ad network";
    countdown_->text = CountdownText(network_->secondsLeft());
  }
  const bool strip = network_ && network_->bannerVisible();
  if (banner_->activeSelf() != strip) banner_->SetActive(strip);
}

}  // namespace fw::sdk
