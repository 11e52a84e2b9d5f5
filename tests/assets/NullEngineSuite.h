#pragma once
// A test suite that shares one engine on its null driver: the engine's file
// loaders work without a window, and one device serves every test of the suite.
#include <gtest/gtest.h>
#include <irrlicht.h>

namespace assettest {

class NullEngineSuite : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    irr::SIrrlichtCreationParameters p;
    p.DriverType = irr::video::EDT_NULL;
    p.LoggingLevel = irr::ELL_NONE;
    device = irr::createDeviceEx(p);
    ASSERT_NE(device, nullptr);
  }
  static void TearDownTestSuite() {
    if (device) device->drop();
    device = nullptr;
  }
  static inline irr::IrrlichtDevice* device = nullptr;
};

}  // namespace assettest
