#pragma once
// One picture-and-caption item inside an instruction entry: the picture of a
// module kind with the detail that singles out the module meant.
#include <string>

#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "bomb/game_types.h"
#include "bomb/instruction_entry.h"

namespace fw {

class UiImage;
class UiText;

class InstructionStepItem : public Component {
  FW_COMPONENT(InstructionStepItem)
 public:
  ModuleType moduleType = ModuleType::None;
  UiImage* image = nullptr;
  UiText* normalText = nullptr;  // the verb; it moves up while a caption shows
  UiText* text = nullptr;        // the caption, shown only while not empty
  bool groupInfo = false;        // consecutive crate modules of this kind share the item
  UiImage* imageToColor = nullptr;

  // Replaces the caption with `caption` as written.
  void SetCaption(const std::string& caption);
  // Appends in capitals.
  void AppendText(const std::string& more);
  void ClearText();
  void ColorImage(glm::vec4 newColor);
  void SetPicture(const std::string& sprite);
  std::string caption() const;

 private:
  void ShowCaption();
};

// The crate entry's item area: `baseItem` is copied once per distinct group
// of crate modules.
class InstructionStepItemOpenCrate : public InstructionStepItem {
  FW_COMPONENT(InstructionStepItemOpenCrate)
 public:
  InstructionStepItem* baseItem = nullptr;
};


}  // namespace fw
