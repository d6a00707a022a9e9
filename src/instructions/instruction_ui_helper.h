#pragma once
// One entry of the instructions list: a numbered step for one module, or the
// crate entry listing the modules that open the bomb's crate.
#include <map>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/animation/tweens.h"
#include "engine/assets/asset_library.h"
#include "engine/core/component.h"
#include "bomb/game_types.h"

namespace fw {

class GameObject;
class InstructionStepItem;
class InstructionStepItemOpenCrate;
class ModuleClass;
class ModuleCompletionSpecialEvent;
class UiImage;
class UiText;

class InstructionUIHelper : public Component {
  FW_COMPONENT(InstructionUIHelper)
 public:
  InstructionUIHelper();

  glm::vec4 m_defaultTextBgColor{1.f}, m_defaultTextColor{0.f, 0.f, 0.f, 1.f};
  glm::vec4 m_selectTextBgColor{1.f}, m_selectTextColor{0.f, 0.f, 0.f, 1.f};
  UiImage* numberBgImage = nullptr;
  UiText* number = nullptr;
  std::vector<InstructionStepItem*> itens;
  std::map<ModuleType, InstructionStepItem*> itemsDictionary;
  std::vector<GameObject*> selectBackgrounds;
  GameObject* hideElement = nullptr;
  GameObject* checkMark = nullptr;
  InstructionStepItemOpenCrate* openCrate = nullptr;
  InstructionStepItem* currentItem = nullptr;
  float m_HideInstructionStepDuration = 0.5f;

  // Entries made since the last reset: the source of the step numbers.
  static int instanciatedInstructions;
  static void ResetInstructionsCounter() { instanciatedInstructions = 0; }

  void LoadItems();
  void Hide();    // covers a step not revealed yet
  void Unhide();
  void SelectStepItem();
  void UnselectStepItem();
  // Ticks the step and shrinks it away so the entries below close up.
  void ShowCheckMark();
  void OnUpdateResize(float progress);
  void OnDoneAnimationEnd();
  void SetupInfo(ModuleClass* module, int order);
  void SetupOpenCrate(ModuleCompletionSpecialEvent& specialEvent);
  void AddInfo(const std::string& info);
  void DisableUIs();
  const std::vector<InstructionStepItem*>& CrateInstructionStepItems() const { return m_CrateInstructionStepItems; }

  bool shrinking() const;

  // An entry shows one item of its list; a copy of this entry can leave the
  // hidden ones out (their slots in `itens` read null) and build the one it
  // shows from this entry when it shows it. An item's references stay inside
  // the item.
  CloneLeaveOut HiddenItems() const;
  // The entry this one was copied from with HiddenItems left out.
  void BuildItemsFrom(InstructionUIHelper& source) { itemSource_ = source.ref<InstructionUIHelper>(); }

 protected:
  void OnEnable() override;

 private:
  // Hides every item, then shows and returns the one of `kind` (null and an
  // error when the entry has none).
  InstructionStepItem* ShowOnly(ModuleType kind);
  void RebuildParentLayout();
  // The item of slot `slot`, copied from the source entry into its place.
  InstructionStepItem* BuildItem(size_t slot);

  std::vector<InstructionStepItem*> m_CrateInstructionStepItems;
  Tweens::Id m_tweener = 0;
  glm::vec2 shrinkFrom_{0.f};
  Ref<InstructionUIHelper> itemSource_;
};

}  // namespace fw
