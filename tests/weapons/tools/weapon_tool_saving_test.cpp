// A tool in the world, held or lying, saved with its chunk's entities and
// made again on loading: the same kind at the same place, set down there
// with its body once it is back in the world.
#include <gtest/gtest.h>

#include "game/entities/SceneType.h"
#include "game/saving/EntityRecord.h"
#include "game/saving/EntityRecordFile.h"
#include "tests/support/TempFolder.h"
#include "tests/weapons/tools/ToolTestSupport.h"

namespace weapon_tool_saving_test {

using namespace toolstest;

class ToolSaving : public ToolFixture {
 protected:
  testsupport::TempFolder folder{"tarvok-tools"};
  grelk::WorldSave chunkSaver{false};
};

// The dirt-bomb tool is not among them: its scene type's records are the
// dropped dirt bomb's (game/weapons/bombs/BombKinds.h).
TEST_F(ToolSaving, EveryToolComesBackAsItsKindWhereItWasAndIsSetDownThere) {
  for (auto create : {&grelk::createBombGunTool, &grelk::createBlueEyeTool, &grelk::createAxeTool,
                      &grelk::createDrillTool, &grelk::createCannonTool}) {
    log.clear();
    const Vector4d at(12.0, 4.5, -3.0, 0.0);
    const auto saved = addTool(create, at);
    SCOPED_TRACE(saved->getSceneType());
    const std::string path = folder / (std::to_string(saved->getSceneType()) + ".chunk.dm");
    ASSERT_TRUE(grelk::saveEntityRecordFile(path, {saved}, chunkSaver));

    const grelk::LoadedEntityRecords loaded = grelk::loadEntityRecordFile(path, processing, chunkSaver);
    ASSERT_EQ(1u, loaded.entities.size());
    const auto tool = std::dynamic_pointer_cast<grelk::WeaponTool>(loaded.entities.front());
    ASSERT_NE(nullptr, tool);
    EXPECT_EQ(saved->getSceneType(), tool->getSceneType());
    EXPECT_EQ(saved->getItemType(), tool->getItemType());
    expectVector(at, tool->getPosition());

    log.watch<fm::PlaceBodyMessage>(tool, "loaded");
    addEntity(tool);
    frame();
    ASSERT_NE(nullptr, tool->getBody()) << "set down with its body";
    const auto moved = log.of<fm::PlaceBodyMessage>("loaded");
    ASSERT_EQ(1u, moved.size());
    expectVector(at, moved[0].getVector());
    processing->removeEntity(saved);
    processing->removeEntity(tool);
    frame();
  }
}

}  // namespace weapon_tool_saving_test
