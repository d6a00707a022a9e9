// Anchor so that fw_game is a library before its first subsystem exists.
namespace fw::game {
int GameVersion() { return 1; }
}  // namespace fw::game
