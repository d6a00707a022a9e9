/*
 * Connects a bomb's modules to their listeners and opens its crate. A ModuleCompletionSpecialEvent
 * subscribes to its modules when it awakes; each completion rechecks the whole group, and once
 * none is outstanding it runs completionEvent and tells the round the group's size.
 * ModuleSpecialEventHelper turns a request to open the crate into an animator trigger.
 */
#include "bomb/bomb_info.h"

#include "engine/animation/animator.h"
#include "engine/log/log.h"
#include "bomb/round_view.h"

namespace fw {

void BombInfo::SetupModuleCompletion(std::function<void(ModuleClass*)> onSuccess,
                                     std::function<void(ModuleClass*)> onFailed) {
  for (ModuleClass* m : _modules) {
    if (!m) continue;
    if (onSuccess) m->OnCompleted.Add(onSuccess);
    if (onFailed) m->OnFailed.Add(onFailed);
  }
}

void BombInfo::DeactivateModules() {
  for (ModuleClass* m : _modules)
    if (m) m->DeactivateModule();
}

void ModuleCompletionSpecialEvent::SetupModules() {
  for (ModuleClass* m : modules)
    if (m) m->OnCompleted.Add([this](ModuleClass*) { OnModuleCompletion(); });
}

// Null entries do not hold the group back, so an empty group counts as complete.
bool ModuleCompletionSpecialEvent::CheckForCompletion() const {
  for (ModuleClass* m : modules)
    if (m && !m->completed) return false;
  return true;
}

void ModuleCompletionSpecialEvent::OnModuleCompletion() {
  // CompletedModule sets completed before it fires OnCompleted, so the module that caused this
  // call already counts.
  if (CheckForCompletion()) OnCompleted();
}

void ModuleCompletionSpecialEvent::OnCompleted() {
  if (completionEvent.Empty())
    Log::Warning("[ModuleCompletionSpecialEvent] Completion event is null");
  else
    completionEvent();
  if (RoundView* round = RoundView::Of(world())) round->BoxOpened(static_cast<int>(modules.size()));
}

void ModuleSpecialEventHelper::Awake() {
  animator_ = gameObject().GetComponent<Animator>();
  if (animator_) animator_->keepAnimatorStateOnDisable = true;
}

void ModuleSpecialEventHelper::ActivateSpecialEvent() {
  if (eventType == EventType::OpenCrate) OpenCrate();
}

void ModuleSpecialEventHelper::OpenCrate() {
  // Looks again, because a caller may come before Awake has cached the animator.
  if (!animator_) animator_ = gameObject().GetComponent<Animator>();
  if (animator_) animator_->SetTrigger("Crate_Open");
}

}  // namespace fw
