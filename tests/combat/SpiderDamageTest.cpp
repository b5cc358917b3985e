// The spider's impact sound plays on "nilo" contacts only, overlapping earlier plays.
#include <gtest/gtest.h>

#include "combat/SpiderDamage.h"
#include "engine/Log.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsDispatch.h"
#include "tests/support/GameTest.h"

namespace game {
namespace {

// Sends four trigger contacts with different tags to a spider and counts the play requests at its
// AudioSource and the lines in the log.
class SpiderDamageTest : public GameTest {};

TEST_F(SpiderDamageTest, OnlyNiloContactsPlayTheImpact) {
  auto& spider = rt.createObject("Spider");
  auto& source = spider.addComponent<engine::AudioSource>();
  auto& damage = spider.addComponent<SpiderDamage>();
  engine::AudioClip clip("impact");
  damage.impact = &clip;
  damage.audioSource = &source;
  rt.runFrame(kFrame);

  // The tags alternate, so a match is followed by a miss and then by another match. Two of the
  // four are "nilo", hence two requests and two log lines.
  const char* tags[] = {"nilo", "Enemy", "nilo", "Player"};
  for (const char* tag : tags)
    engine::PhysicsDispatch::deliverTrigger(spider, engine::Collider::makeStandIn(rt, tag), true);
  EXPECT_EQ(source.requests(), 2u);
  EXPECT_EQ(engine::Log::get().count("SpiderDamage: hit nilo"), 2u);
}

}  // namespace
}  // namespace game
