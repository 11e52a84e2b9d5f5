#pragma once
// A test suite that shares one engine on its null driver: the engine's file
// loaders work without a window, and one device serves every test of the suite.
// The suite runs in the build's run folder, where the assets lie under the
// names the game uses.
#include <gtest/gtest.h>
#include <irrlicht.h>

#include <memory>

#include "tests/support/RunFolder.h"

namespace assettest {

class NullEngineSuite : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    inRunFolder = std::make_unique<testsupport::InRunFolder>();
    irr::SIrrlichtCreationParameters p;
    p.DriverType = irr::video::EDT_NULL;
    p.LoggingLevel = irr::ELL_NONE;
    device = irr::createDeviceEx(p);
    ASSERT_NE(device, nullptr);
  }
  static void TearDownTestSuite() {
    if (device) device->drop();
    device = nullptr;
    inRunFolder.reset();
  }
  static inline std::unique_ptr<testsupport::InRunFolder> inRunFolder;
  static inline irr::IrrlichtDevice* device = nullptr;
};

}  // namespace assettest
