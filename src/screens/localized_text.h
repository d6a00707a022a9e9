#pragma once
// Puts the text of a localisation term into the text element beside it.
#include <string>

#include "engine/core/component.h"

namespace fw {

class LocalizedText : public Component {
  FW_COMPONENT(LocalizedText)
 public:
  std::string term;

 protected:
  void Awake() override;
};

}  // namespace fw
