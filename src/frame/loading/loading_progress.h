#pragma once
// How far the start has come, as one fraction for the splash's loading bar:
// a first share for the boot scene's wait, the rest split evenly over the
// scenes the start loads. It only grows, and reaches 1 exactly when every
// expected scene has loaded.
#include <string>
#include <vector>

namespace fw {

class LoadingProgress {
 public:
  LoadingProgress(std::vector<std::string> expectedScenes, float bootShare);

  // The boot wait's own progress, 0..1.
  void Boot(float fraction);
  // A scene finished loading; names that are not expected, or come again, change nothing.
  void SceneLoaded(const std::string& name);

  float fraction() const;
  bool done() const { return loaded_.size() == expected_.size(); }

 private:
  std::vector<std::string> expected_;
  std::vector<std::string> loaded_;
  float bootShare_;
  float boot_ = 0.f;
};

}  // namespace fw
