#pragma once
// Puts the running game into a state worth a look, for screenshots and
// designers (--preview): the second-chance offer, the loss or victory screen,
// one of the ad network's faces, or the workshop (as it is, with an hour's income
// waiting in the cash machine, or with every character the cash machine hands
// out). Acts once, as soon as a bomb is on screen.
#include <string>
#include <vector>

namespace fw {
class GameApp;
}

namespace fw::window {

const std::vector<std::string>& PreviewNames();
void InstallPreview(GameApp& game, const std::string& what);

}  // namespace fw::window
