#pragma once
// Irrlicht's null driver with a running render worker and the engine's scene
// factory over both: real scene nodes for tests that need no pixels. A
// fixture takes it as a second base, so the members keep the names its tests
// use, opens it in its set-up (under ASSERT_NO_FATAL_FAILURE) and closes it
// in its tear-down.
#include <gtest/gtest.h>

#include <irrlicht.h>

#include <functional>
#include <memory>

#include "framework/Worker.h"
#include "framework/rendering/IrrlichtFactory.h"

namespace testsupport {

class NullDriverScene {
 protected:
  // Opens the device, starts the render worker and makes the factory with
  // its utilities for the processing.
  void openNullScene(const std::shared_ptr<framework::Processing>& processing) {
    device = irr::createDevice(irr::video::EDT_NULL);
    ASSERT_NE(device, nullptr);
    renderWorker->start();
    factory = std::make_shared<framework::irrlicht::IrrlichtFactory>(device, device->getVideoDriver(), renderWorker,
                                                                      processing);
    factory->createUtils();
  }
  // Stops the render worker first, so nothing queued there touches the scene
  // afterwards, then releases the factory, runs `beforeDeviceGoes` and drops
  // the device.
  void closeNullScene(const std::function<void()>& beforeDeviceGoes = {}) {
    renderWorker->stopAndJoin();
    if (factory) factory->releaseUtils();
    factory.reset();
    if (beforeDeviceGoes) beforeDeviceGoes();
    if (device) device->drop();
    device = nullptr;
  }

  irr::IrrlichtDevice* device = nullptr;
  std::shared_ptr<framework::Worker> renderWorker = std::make_shared<framework::Worker>("RenderThread");
  std::shared_ptr<framework::irrlicht::IrrlichtFactory> factory;
};

}  // namespace testsupport
