/*
 * Fills and drives one entry of the instructions list. SetupInfo asks a module to describe its
 * step, then ShowOnly leaves one item visible; SetupOpenCrate instead copies a base item for the
 * crate's modules. An entry copied without its template's hidden items keeps null slots, and
 * BuildItem fills a slot from the template when its kind is first shown. currentItem carries the
 * item last set up to AddInfo. Finishing a step starts a tween that shrinks the entry, and
 * m_tweener stays non-zero until the end callback clears it.
 */
#include "instructions/instruction_ui_helper.h"

#include "engine/core/game_object.h"
#include "engine/assets/asset_library.h"
#include "engine/log/log.h"
#include "engine/core/world.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "bomb/bomb_info.h"
#include "bomb/colour_cue.h"
#include "bomb/module_class.h"
#include "instructions/instruction_step_item.h"

#include <algorithm>

namespace fw {

int InstructionUIHelper::instanciatedInstructions = 0;

// Each construction counts, a template's too, so the counter has to be reset before a new list is
// built for its numbers to start at 1.
InstructionUIHelper::InstructionUIHelper() { ++instanciatedInstructions; }

// The shrink of a finished step leaves the scale at 0; without this a re-enabled entry would stay
// invisible.
void InstructionUIHelper::OnEnable() { transform().SetLocalScale(glm::vec3(1.f)); }

// When two items share a kind, the later one wins. Null slots add nothing here; ShowOnly enters
// their kinds once it has built them.
void InstructionUIHelper::LoadItems() {
  for (InstructionStepItem* item : itens)
    if (item) itemsDictionary[item->moduleType] = item;
}

void InstructionUIHelper::Hide() {
  if (hideElement) hideElement->SetActive(true);
}

void InstructionUIHelper::Unhide() {
  if (hideElement) hideElement->SetActive(false);
}

void InstructionUIHelper::SelectStepItem() {
  for (GameObject* o : selectBackgrounds)
    if (o) o->SetActive(true);
  if (number) number->color = m_selectTextColor;
  if (numberBgImage) numberBgImage->color = m_selectTextBgColor;
}

void InstructionUIHelper::UnselectStepItem() {
  for (GameObject* o : selectBackgrounds)
    if (o) o->SetActive(false);
  if (number) number->color = m_defaultTextColor;
  if (numberBgImage) numberBgImage->color = m_defaultTextBgColor;
}

void InstructionUIHelper::DisableUIs() {
  for (InstructionStepItem* item : itens)
    if (item) item->gameObject().SetActive(false);
}

// Takes a snapshot of the items inactive now; the predicate compares addresses and follows none of
// them. An item on the entry's own object is kept in, since leaving it out would leave out the
// whole entry.
CloneLeaveOut InstructionUIHelper::HiddenItems() const {
  std::vector<const GameObject*> hidden;
  for (InstructionStepItem* item : itens)
    if (item && !item->gameObject().activeSelf() && &item->gameObject() != &gameObject())
      hidden.push_back(&item->gameObject());
  return [hidden = std::move(hidden)](const GameObject& o) {
    return std::find(hidden.begin(), hidden.end(), &o) != hidden.end();
  };
}

// The slot must lie inside itens. Returns null when the source, the library or the matching parent
// cannot be found.
InstructionStepItem* InstructionUIHelper::BuildItem(size_t slot) {
  InstructionUIHelper* source = itemSource_.get();
  auto* library = world().GetService<AssetLibrary>();
  InstructionStepItem* original = source && slot < source->itens.size() ? source->itens[slot] : nullptr;
  if (!original || !library) return nullptr;
  Transform* originalParent = original->transform().parent();
  if (!originalParent) return nullptr;
  // The same place below this entry as below the source: the parent's path,
  // and among its children the rank of the original, counting only those
  // this entry has.
  std::string path;
  for (Transform* p = originalParent; p && p != &source->transform(); p = p->parent())
    path = path.empty() ? p->gameObject().name() : p->gameObject().name() + "/" + path;
  Transform* parent = path.empty() ? &transform() : transform().Find(path);
  if (!parent) return nullptr;
  const CloneLeaveOut leftOut = source->HiddenItems();
  // Example: the original is the fourth child, after one shown, one hidden and one hidden but
  // already built here. The index becomes 2, so the copy lands third.
  int index = 0;
  for (Transform* sibling : originalParent->children()) {
    if (sibling == &original->transform()) break;
    if (sibling->gameObject().DestroyRequested()) continue;
    bool built = !leftOut(sibling->gameObject());
    for (size_t j = 0; !built && j < itens.size() && j < source->itens.size(); ++j)
      built = itens[j] && source->itens[j] && &source->itens[j]->gameObject() == &sibling->gameObject();
    if (built) ++index;
  }
  GameObject* copy = CloneObject(world(), library->registry(), original->gameObject(), parent);
  if (!copy) return nullptr;
  copy->transform().SetSiblingIndex(index);
  itens[slot] = copy->GetComponent<InstructionStepItem>();
  return itens[slot];
}

InstructionStepItem* InstructionUIHelper::ShowOnly(ModuleType kind) {
  DisableUIs();
  // A slot left out of this copy still names its kind through the source.
  if (InstructionUIHelper* source = itemSource_.get()) {
    // A slot equal to itens.size() means no match. The last match is kept, as LoadItems does, so
    // both choose the same item for a kind.
    size_t slot = itens.size();
    for (size_t i = 0; i < itens.size(); ++i) {
      InstructionStepItem* item = itens[i] ? itens[i] : i < source->itens.size() ? source->itens[i] : nullptr;
      if (item && item->moduleType == kind) slot = i;
    }
    if (slot < itens.size() && !itens[slot])
      if (InstructionStepItem* built = BuildItem(slot)) itemsDictionary[kind] = built;
  }
  auto it = itemsDictionary.find(kind);
  if (it == itemsDictionary.end()) {
    Log::Errorf("Instruction entry '{}' has no item for module kind {}", gameObject().name(),
                static_cast<int>(kind));
    return nullptr;
  }
  it->second->gameObject().SetActive(true);
  return it->second;
}

void InstructionUIHelper::SetupInfo(ModuleClass* module, int) {
  UnselectStepItem();
  // This is the running count, not a number kept by the entry: the third entry reads 3 only if
  // this runs before a fourth is constructed.
  if (number) number->text = std::to_string(instanciatedInstructions);
  LoadItems();
  if (!module) {
    currentItem = ShowOnly(ModuleType::Screws);
    return;
  }
  const InstructionEntry entry = module->DescribeInstruction();
  if (entry.kind == ModuleType::None) {
    DisableUIs();
    currentItem = nullptr;
    return;
  }
  currentItem = ShowOnly(entry.kind);
  InstructionStepItem* item = currentItem;
  if (!item) return;
  // Cleared first, so a module with neither cue nor caption does not keep the text of an earlier
  // setup.
  item->ClearText();
  if (!entry.picture.empty()) item->SetPicture(entry.picture);
  // The colour cue names the colour and the letter the bomb shows for it; it
  // stands in for a caption that only names the colour (hold buttons).
  if (!entry.cue.empty() && ColourCue::OnIn(world()))
    item->SetCaption(entry.cue);
  else if (!entry.caption.empty())
    item->SetCaption(entry.caption);
  if (entry.tint) item->ColorImage(*entry.tint);
}

void InstructionUIHelper::AddInfo(const std::string& info) {
  if (currentItem && currentItem->groupInfo &&
      (currentItem->moduleType == ModuleType::Toggle || currentItem->moduleType == ModuleType::Switch))
    currentItem->AppendText(info);
}

// The event's flag lets one entry list its modules: a second call with the same event returns
// before touching anything.
void InstructionUIHelper::SetupOpenCrate(ModuleCompletionSpecialEvent& specialEvent) {
  if (specialEvent.usedInstructions) return;
  specialEvent.usedInstructions = true;
  LoadItems();
  DisableUIs();
  if (!openCrate || !openCrate->baseItem) {
    Log::Errorf("Crate entry '{}' has no item to copy", gameObject().name());
    return;
  }
  InstructionStepItem* base = openCrate->baseItem;
  currentItem = base;
  // Runs parallel to specialEvent.modules, with null where a module is null or shares the item
  // before it.
  m_CrateInstructionStepItems.assign(specialEvent.modules.size(), nullptr);
  for (size_t i = 0; i < specialEvent.modules.size(); ++i) {
    ModuleClass* module = specialEvent.modules[i];
    if (!module) continue;
    if (i > 0) {
      // Example: two groupInfo switches in a row labelled "a" and "b" give one item reading "AB".
      // Grouped kinds other than Toggle and Switch share the item without adding their label.
      if (currentItem->moduleType == module->moduleType && currentItem->groupInfo) {
        AddInfo(module->GetLabel());
        continue;  // the slot stays empty: the item is shared
      }
      GameObject* copy = InstantiateUnder(world(), base->gameObject(), &openCrate->transform());
      currentItem = copy ? copy->GetComponent<InstructionStepItem>() : nullptr;
      if (!currentItem) return;
      // The base item was already filled for the first module, so its copy brings that text along.
      currentItem->ClearText();
    } else {
      currentItem->ClearText();
    }
    currentItem->moduleType = module->moduleType;
    currentItem->SetPicture(module->instructionImage);
    currentItem->AppendText(module->GetLabel());
    currentItem->groupInfo = module->groupInfo;
    currentItem->gameObject().SetActive(true);
    m_CrateInstructionStepItems[i] = currentItem;
  }
  openCrate->gameObject().SetActive(true);
}

void InstructionUIHelper::ShowCheckMark() {
  if (checkMark) checkMark->SetActive(true);
  auto* rect = gameObject().GetComponent<RectTransform>();
  // Each tween step scales from this starting size; scaling the current size again would shrink it
  // ever faster.
  shrinkFrom_ = rect ? rect->sizeDelta : glm::vec2(0.f);
  Tweens& tweens = Tweens::Of(world());
  tweens.Kill(m_tweener);
  m_tweener = tweens.Value(
      m_HideInstructionStepDuration, [this](float p) { OnUpdateResize(p); }, [this] { OnDoneAnimationEnd(); },
      Ease::Linear, 0.f, gameObject().ref());
}

// At progress 0.25 an entry 150 high is 112.5 high and drawn at scale 0.75. The layout is rebuilt
// on each call, so the neighbours follow during the tween.
void InstructionUIHelper::OnUpdateResize(float progress) {
  if (auto* rect = gameObject().GetComponent<RectTransform>()) rect->sizeDelta = shrinkFrom_ * (1.f - progress);
  transform().SetLocalScale(glm::vec3(1.f - progress));
  RebuildParentLayout();
}

void InstructionUIHelper::OnDoneAnimationEnd() {
  // shrinking() reads this id, and the panel's FitCard leaves the entry's height alone until it is
  // 0.
  m_tweener = 0;
  gameObject().SetActive(false);
  RebuildParentLayout();
}

bool InstructionUIHelper::shrinking() const { return m_tweener != 0; }

void InstructionUIHelper::RebuildParentLayout() {
  if (Transform* parent = transform().parent())
    if (auto* layout = parent->gameObject().GetComponent<LayoutGroup>()) layout->Rebuild();
}

}  // namespace fw
