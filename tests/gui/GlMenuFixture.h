#pragma once
// The menus in the real game window: Graphics starts the widget toolkit's
// renderer for the engine over its OpenGL device (a 640 by 480 window under
// Xvfb unless the test asks for another size), and drawnShare reads a
// frame's screenshot: the share of the middle's pixels that are not the
// clear colour.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "framework/messages/catalogue/GuiMessages.h"
#include "framework/rendering/RenderThreadCall.h"
#include "game/graphics/Graphics.h"
#include "game/gui/GUI.h"
#include "game/gui/GuiWindow.h"
#include "game/gui/TextTable.h"
#include "game/gui/WindowTypes.h"
#include "graphics/FakeGraphicsEnvironment.h"
#include "support/ProcessingFixture.h"
#include "support/RunFolder.h"
#include "support/WaitFor.h"

namespace guitest {

class MenuEnvironment : public tarvok_test::FakeGraphicsEnvironment {
 public:
  using FakeGraphicsEnvironment::FakeGraphicsEnvironment;
  std::shared_ptr<grelk::GraphicsGui> makeGui(const std::shared_ptr<framework::Worker>& worker,
                                              const std::shared_ptr<framework::irrlicht::IrrUtils>& utils) override {
    auto gui = std::make_shared<grelk::GUI>(utils, worker);
    gui->setProcessing(getProcessing());
    if (configure) configure(*gui);
    made = gui;
    return gui;
  }
  std::shared_ptr<grelk::GUI> made;
  // Runs on the GUI before its init (window makers of other modules).
  std::function<void(grelk::GUI&)> configure;
};

class GlMenuFixture : public ::testing::Test {
 protected:
  // What the test's GUI gets before its init; nothing by default.
  virtual std::function<void(grelk::GUI&)> configureGui() { return {}; }
  // The window's size; a small one by default.
  virtual irr::core::dimension2du windowSize() const { return irr::core::dimension2du(640, 480); }

  void SetUp() override {
    grelk::initTexts();
    grelk::setLanguage(grelk::kLanguageEnglishText);
    processing = testsupport::makeProcessing();
    environment = std::make_shared<MenuEnvironment>(processing, irr::video::EDT_OPENGL);
    environment->windowSize = windowSize();
    environment->configure = configureGui();
    world->start();
    graphics = std::make_shared<grelk::Graphics>(world, nullptr, environment);
    ASSERT_TRUE(graphics->runInit());
    ASSERT_NE(graphics->engineForTests().device, nullptr) << "run the gl tests under xvfb-run";
    ASSERT_TRUE(graphics->runStart());
  }
  void TearDown() override {
    processing->stop();
    graphics->runStop();
    graphics->runDestroy();
    world->stopAndJoin();
    environment->made.reset();
    graphics.reset();
    testsupport::endStoppedProcessing(processing);
    for (const std::string& file : m_Screenshots) std::filesystem::remove(file);
  }

  void onWorld(const std::function<void()>& work = [] {}) {
    ASSERT_TRUE(framework::irrlicht::invokeOnRenderThreadAndWait(world, work));
  }

  // The start menu, which opens when Graphics starts, closed again, so that
  // only the scene's clear colour is left to draw a window over.
  void closeStartMenu() {
    ASSERT_TRUE(testsupport::waitFor([&] {
      const auto start = environment->made->getWindow(grelk::gui::kStartMenu);
      return start && start->isVisible();
    }));
    processing->send(grelk::gui::GuiMessage(grelk::gui::GuiData::kHide, grelk::gui::kStartMenu));
    ASSERT_TRUE(
        testsupport::waitFor([&] { return !environment->made->getWindow(grelk::gui::kStartMenu)->isVisible(); }));
  }

  // Draws a frame and answers the file of its screenshot (removed when the
  // test ends), or the empty text when none was written.
  std::string frameScreenshot() {
    std::string written;
    std::mutex lock;
    graphics->takeScreenshot([&](const std::string& file) {
      std::lock_guard<std::mutex> hold(lock);
      written = file;
    });
    onWorld([this] { graphics->frame(); });
    EXPECT_TRUE(testsupport::waitFor([&] {
      std::lock_guard<std::mutex> hold(lock);
      return !written.empty();
    }));
    std::lock_guard<std::mutex> hold(lock);
    if (!written.empty()) m_Screenshots.push_back(written);
    return written;
  }

  // The share of pixels in the middle of a frame's screenshot that are not
  // the clear colour of the top-left corner.
  double drawnShare() {
    const std::string file = frameScreenshot();
    double share = -1.0;
    onWorld([&] {
      irr::video::IImage* image = graphics->engineForTests().driver->createImageFromFile(file.c_str());
      if (!image) return;
      const auto size = image->getDimension();
      const irr::u32 clear = image->getPixel(1, 1).color;
      int drawn = 0, all = 0;
      for (irr::u32 y = size.Height / 5; y < size.Height * 4 / 5; y += 2) {
        for (irr::u32 x = size.Width / 5; x < size.Width * 4 / 5; x += 2) {
          ++all;
          if (image->getPixel(x, y).color != clear) ++drawn;
        }
      }
      image->drop();
      share = static_cast<double>(drawn) / all;
    });
    return share;
  }

  const testsupport::InRunFolder inRunFolder;
  std::shared_ptr<framework::Processing> processing;
  std::shared_ptr<MenuEnvironment> environment;
  std::shared_ptr<framework::Worker> world = std::make_shared<framework::Worker>("World");
  std::shared_ptr<grelk::Graphics> graphics;

 private:
  std::vector<std::string> m_Screenshots;
};

}  // namespace guitest
