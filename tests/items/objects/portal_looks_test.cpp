// The two looks of a portal, by material kind and texture, with no
// Graphics to take them from (a test, or an item made before Graphics).
#include <gtest/gtest.h>

#include <string>

#include "framework/rendering/Material.h"
#include "game/items/objects/PortalLooks.h"

namespace portal_looks_test {

TEST(PortalLooks, IdleIsAnInvisibleGlowOverTheDarkFloorAndGlowingLightsBoth) {
  struct Case {
    const char* what;
    grelk::portallooks::Look look;
    std::uint32_t glowKind, floorKind;
    std::string floorTexture;
  };
  const Case cases[] = {
      {"idle", grelk::portallooks::idle(), 117, 231, "media/portal_bottom_inactive.png"},
      {"glowing", grelk::portallooks::glowing(), 229, 230, "media/portal_bottom.png"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(c.look.glowLayer && c.look.floorLayer);
    EXPECT_EQ(c.look.glowLayer->getKind(), c.glowKind);
    EXPECT_EQ(c.look.floorLayer->getKind(), c.floorKind);
    EXPECT_EQ(c.look.floorLayer->getName(), c.floorTexture);
  }
  EXPECT_EQ(grelk::portallooks::glowing().glowLayer->getName(), "media/portal_glow.png");
}

}  // namespace portal_looks_test
