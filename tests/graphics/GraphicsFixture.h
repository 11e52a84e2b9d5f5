/*
 * Builds, for each test, a Graphics that runs on a started worker thread and reaches Processing
 * through a fake environment. SetUp only constructs it and does not call runInit(), so a test that
 * needs the set-up runs it itself. Render-side work goes through onWorld(), messages through
 * send(), and TearDown stops what is still running.
 */
#pragma once
// A Graphics container on its own "World" worker over a fake game.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "FakeGraphicsEnvironment.h"
#include "framework/Processing.h"
#include "framework/Worker.h"
#include "framework/rendering/RenderThreadCall.h"
#include "game/graphics/Graphics.h"
#include "tests/support/ProcessingFixture.h"

namespace tarvok_test {

class GraphicsFixture : public ::testing::Test {
 protected:
  explicit GraphicsFixture(irr::video::E_DRIVER_TYPE driver = irr::video::EDT_NULL) : m_DriverType(driver) {}

  void SetUp() override {
    processing = testsupport::makeProcessing(testsupport::ProcessingStage::Created);
    environment = std::make_shared<FakeGraphicsEnvironment>(processing, m_DriverType);
    world->start();
    graphics = std::make_shared<grelk::Graphics>(world, nullptr, environment);
  }
  void TearDown() override {
    // Comes before the worker is joined, so that anything runStop() posts there can still run;
    // after stopGraphics() it is skipped, which keeps the stop from running twice.
    if (graphics && !m_Stopped) graphics->runStop();
    world->stopAndJoin();
    graphics.reset();
    framework::Processing::releaseCreated();
  }

  void stopGraphics() {
    graphics->runStop();
    m_Stopped = true;
  }
  // Runs work on the World (render) thread and waits; everything queued
  // there before has run when it returns.
  void onWorld(const std::function<void()>& work = [] {}) {
    // A failed assertion here only leaves onWorld(); the calling test goes on with the failure
    // recorded.
    ASSERT_TRUE(framework::irrlicht::invokeOnRenderThreadAndWait(world, work));
  }
  void send(const framework::messages::Message_base& message) { processing->send(message); }

  std::shared_ptr<framework::Processing> processing;
  std::shared_ptr<FakeGraphicsEnvironment> environment;
  std::shared_ptr<framework::Worker> world = std::make_shared<framework::Worker>("World");
  std::shared_ptr<grelk::Graphics> graphics;

 private:
  irr::video::E_DRIVER_TYPE m_DriverType;
  bool m_Stopped = false;
};

}  // namespace tarvok_test
