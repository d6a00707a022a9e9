/*
 * Checks that modules are shown and hidden by name through their controller, and that a registrar
 * adds its module on Initialize and takes it out when its object is destroyed. Handlers append to
 * a list, so the order of events is compared along with their number. They are added before the
 * calls that raise the events.
 */
#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "frame/modules_controller.h"

namespace fw {
namespace {

TEST(ModulesControllerTest, ShowAndHideByNameWithTheirEventsAndUnknownNamesFail) {
  World w;
  GameObject* env = w.CreateObject("WorkshopRoom");
  GameObject* ui = w.CreateObject("WorkshopUI");
  ModulesController mc;
  std::vector<std::string> seen;
  mc.OnModuleShowEvent.Add([&](ModuleInstance* m) { seen.push_back("show " + m->Name); });
  mc.OnModuleHideEvent.Add([&](ModuleInstance* m) { seen.push_back("hide " + m->Name); });
  auto workshop = std::make_shared<ModuleInstance>("Workshop", nullptr, env, ui);
  mc.AddModule(workshop);
  // This module has no objects at all, so hiding it must cope with null for each of them.
  mc.AddModule(std::make_shared<ModuleInstance>("Core", nullptr, nullptr, nullptr));

  mc.HideModule("Workshop");
  EXPECT_FALSE(env->activeSelf());
  EXPECT_FALSE(ui->activeSelf());
  mc.ShowUIModule("Workshop");  // UI only: no show event, IsShowed unchanged
  EXPECT_TRUE(ui->activeSelf());
  EXPECT_FALSE(workshop->IsShowed);
  mc.ShowModule("Workshop");
  EXPECT_TRUE(workshop->IsShowed && env->activeSelf());
  // Core was never shown, yet it is hidden and raises its event too, after Workshop, in the order
  // of adding.
  mc.HideAllModules();
  EXPECT_EQ(seen, (std::vector<std::string>{"hide Workshop", "show Workshop", "hide Workshop", "hide Core"}));

  EXPECT_EQ(mc.GetModule("workshop"), nullptr);  // names are case-sensitive
  try {
    mc.ShowModule("Album");
    FAIL() << "no error for an unknown module";
  } catch (const KeyNotFoundError& e) {
    EXPECT_STREQ(e.what(), "Album not found");
  }
  EXPECT_EQ(workshop->ToString(),
            "[ModuleInstance Name='Workshop' Camera='null' Environment='WorkshopRoom' UI='WorkshopUI']");

  mc.RemoveModule(workshop.get());
  seen.clear();
  // The test's own shared_ptr keeps the module alive after its removal, so this call is valid and
  // only the relay is gone.
  workshop->Show();  // no longer relayed
  EXPECT_TRUE(seen.empty());
}

TEST(ModuleRegistrarTest, RegistersOnInitializeHidesOnLoadAndLeavesWithItsScene) {
  World w;
  ModulesController mc;
  struct Case {
    bool hideOnLoad;
    std::vector<std::string> events;
  } cases[] = {{true, {"hide", "inited"}}, {false, {"show", "inited"}}};
  for (const Case& c : cases) {
    GameObject* o = w.CreateObject("Registrar");
    auto* r = o->AddComponent<ModuleRegistrar>();
    r->m_name = "PeriodicReward";
    r->m_hideOnLoad = c.hideOnLoad;
    std::vector<std::string> events;
    r->OnModuleShowEvent.Add([&] { events.push_back("show"); });
    r->OnModuleHideEvent.Add([&] { events.push_back("hide"); });
    r->OnModuleInitedEvent.Add([&] { events.push_back("inited"); });
    r->Initialize(&mc);
    EXPECT_EQ(events, c.events);
    ASSERT_NE(mc.GetModule("PeriodicReward"), nullptr);
    EXPECT_FALSE(mc.GetModule("PeriodicReward")->IsShowed);  // raising the event shows nothing
    // Destroying the object frees the name, so the next case can register the same one afresh.
    w.DestroyImmediate(o);
    EXPECT_EQ(mc.GetModule("PeriodicReward"), nullptr);
  }
}

}  // namespace
}  // namespace fw
