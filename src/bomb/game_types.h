/*
 * Gives the bomb code its shared enums and pairs the values of ModuleType and Tool with texts
 * through EnumNames. The numbers are written out and have a fixed 32-bit type, so reordering the
 * lines does not change a value.
 */
#pragma once
// Types shared by the bomb game: the controller's states, module kinds, tools.
#include <array>
#include <cstdint>
#include <string_view>

#include "engine/assets/field_codec.h"

namespace fw {

enum class GameState : std::int32_t {
  Menu = 0,
  Ready = 1,
  Transition = 2,
  Play = 3,
  Reward = 4,
  Score = 5,
  RankUp = 6,
  LevelSelection = 7,
  ExtraEventTimeOut = 8,
};
// The switch behind this lists the states by hand, so a new state needs its case there.
std::string_view GameStateName(GameState s);

// One bit per module kind; a module carries exactly one.
enum class ModuleType : std::int32_t {
  // None is the absence of a bit; the kinds double from 1 to 16384, so a sum stays readable:
  // Button with Wire is 1 + 4 = 5, which no single kind uses.
  None = 0,
  Button = 1,
  CoveredButton = 2,
  Wire = 4,
  Keypad = 8,
  Clock = 16,
  Batteries = 32,
  RemovablePart = 64,
  PressureMeter = 128,
  Switch = 256,
  PullPin = 512,
  Screws = 1024,
  Toggle = 2048,
  KeyButton = 4096,
  ColoredButton = 8192,
  HoldButton = 16384,
};

// These values count up and are not bits, so two tools cannot be combined in one value.
enum class Tool : std::int32_t { Hand = 0, Cutter = 1, Screwdriver = 2 };

template <>
struct EnumNames<ModuleType> {
  // The size is fixed by hand: 15 kinds and None make 16. A new kind needs its pair and a larger
  // size; a size that is too large would add a pair with an empty name and the value None.
  static constexpr std::array<std::pair<std::string_view, ModuleType>, 16> values{{
      {"None", ModuleType::None},
      {"Button", ModuleType::Button},
      {"CoveredButton", ModuleType::CoveredButton},
      {"Wire", ModuleType::Wire},
      {"Keypad", ModuleType::Keypad},
      {"Clock", ModuleType::Clock},
      {"Batteries", ModuleType::Batteries},
      {"RemovablePart", ModuleType::RemovablePart},
      {"PressureMeter", ModuleType::PressureMeter},
      {"Switch", ModuleType::Switch},
      {"PullPin", ModuleType::PullPin},
      {"Screws", ModuleType::Screws},
      {"Toggle", ModuleType::Toggle},
      {"KeyButton", ModuleType::KeyButton},
      {"ColoredButton", ModuleType::ColoredButton},
      {"HoldButton", ModuleType::HoldButton},
  }};
};

template <>
struct EnumNames<Tool> {
  static constexpr std::array<std::pair<std::string_view, Tool>, 3> values{
      {{"Hand", Tool::Hand}, {"Cutter", Tool::Cutter}, {"Screwdriver", Tool::Screwdriver}}};
};

}  // namespace fw
