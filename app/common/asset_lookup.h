#pragma once
// Where the game's assets are when no --assets is given, so that both
// executables start from any working folder: beside an installed binary
// (<prefix>/bin -> <prefix>/share/fuseworks/assets), in an `assets` folder
// next to the binary, or in the source tree the build came from.
#include <string>
#include <vector>

namespace fw {

// The folders looked at, in order.
std::vector<std::string> AssetFolderCandidates();

// The first candidate that holds `settings.json`; empty with the places
// looked at in `error` when none does.
std::string FindAssetsDir(std::string* error);

// True when `scene` names a scene file of `assetsDir`; otherwise false with
// a message for --scene that lists the scenes there are.
bool CheckSceneFlag(const std::string& assetsDir, const std::string& scene, std::string* error);

}  // namespace fw
