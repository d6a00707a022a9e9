/*
 * Plays short particle effects by stepping a World at a fixed rate and checks when they end. Each
 * effect is configured on an inactive object, so that play, which starts on enable, sees the final
 * settings. The tests then read its state between frames.
 */
#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/render/particle_system.h"

namespace fw {
namespace {

constexpr float kParticleDt = 1.f / 60.f;

ParticleSystem* MakeEffect(World& world, ParticleStopAction action) {
  GameObject* go = world.CreateObject("spark");
  go->SetActive(false);
  auto* ps = go->AddComponent<ParticleSystem>();
  ps->duration = 0.2f;
  ps->startLifetime = 0.1f;
  ps->emissionRate = 100.f;
  ps->stopAction = action;
  go->SetActive(true);  // plays on enable
  return ps;
}

TEST(ParticleSystemTest, OneShotEmitsThenFinishesAndAppliesItsStopAction) {
  World world;
  ParticleSystem* keep = MakeEffect(world, ParticleStopAction::None);
  ParticleSystem* hide = MakeEffect(world, ParticleStopAction::Disable);
  ParticleSystem* gone = MakeEffect(world, ParticleStopAction::Destroy);
  // Taken before any frame, since the raw pointer is of no use once the object is destroyed; the
  // Ref then tests false.
  Ref<GameObject> goneObject = gone->gameObject().ref();
  world.Frame(kParticleDt);
  world.Frame(kParticleDt);
  EXPECT_TRUE(keep->isPlaying());
  EXPECT_GT(keep->particleCount(), 0);
  EXPECT_EQ(keep->playCount(), 1);

  // With the first two frames this makes 32 / 60 = 0.53 s, beyond 0.2 s of emission plus 0.1 s of
  // lifetime.
  for (int i = 0; i < 30; ++i) world.Frame(kParticleDt);  // 0.5 s: emission and particles over
  EXPECT_FALSE(keep->isPlaying());
  EXPECT_TRUE(keep->gameObject().activeSelf());
  EXPECT_FALSE(hide->gameObject().activeSelf());
  EXPECT_FALSE(goneObject);
}

TEST(ParticleSystemTest, LoopingEffectPlaysUntilStoppedAndClearCountsAndEmpties) {
  World world;
  ParticleSystem* ps = MakeEffect(world, ParticleStopAction::Disable);
  ps->loop = true;
  // One second is five durations, so a one-shot would have ended by now.
  for (int i = 0; i < 60; ++i) world.Frame(kParticleDt);
  EXPECT_TRUE(ps->isPlaying());
  ps->Clear();
  EXPECT_EQ(ps->particleCount(), 0);
  EXPECT_EQ(ps->clearCount(), 1);
  ps->Stop();
  EXPECT_FALSE(ps->isPlaying());
  for (int i = 0; i < 30; ++i) world.Frame(kParticleDt);
  EXPECT_FALSE(ps->gameObject().activeSelf());
}

}  // namespace
}  // namespace fw
