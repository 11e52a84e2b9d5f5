// What the head-up display costs a frame: the game's OpenGL window with an
// empty scene, drawn with the widget toolkit showing nothing, with the item
// bar and the status panel shown (ten filled cells, the three bars
// blinking), and with the whole inventory window shown (the same, the
// experience and speed labels and a tutorial text). The target: the shown
// display adds at most 1 ms per frame.
//
//   xvfb-run -a -s "-screen 0 1280x720x24" taskset -c 0,1 build/bench/gui_frame_bench
// Without a display it stops at once with a message and no figures.
#include <benchmark/benchmark.h>

#include <CEGUI/CEGUI.h>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "framework/Processing.h"
#include "framework/Worker.h"
#include "framework/messages/catalogue/ExperienceMessages.h"
#include "framework/messages/catalogue/GuiMessages.h"
#include "framework/messages/catalogue/HealthMessages.h"
#include "framework/messages/catalogue/InventoryWindowMessages.h"
#include "framework/messages/catalogue/WorldMessages.h"
#include "framework/rendering/BackBufferCapture.h"
#include "framework/rendering/IrrlichtInclude.h"
#include "game/gui/GUI.h"
#include "game/gui/HudReader.h"
#include "game/gui/InventoryWindow.h"
#include "game/gui/TextTable.h"
#include "game/gui/WindowTypes.h"
#include "game/gui/dragdrop/InventoryReceiver.h"
#include "game/items/InventoryData.h"
#include "game/messages/HelpTextMessage.h"
#include "tests/support/RunFolder.h"

namespace {

// A full bar: every cell holds an item, counts from 1 to 10.
class FullBarReader : public grelk::gui::HudReader {
 public:
  std::vector<grelk::gui::InventorySlotState> readSlots(const grelk::InventoryData&) const override {
    std::vector<grelk::gui::InventorySlotState> slots;
    for (std::uint32_t i = 0; i < 10; ++i) slots.push_back({true, static_cast<std::int64_t>(i + 1), i + 1});
    ++reads;
    return slots;
  }
  mutable std::atomic<long> reads{0};
  // Every cell shows an icon, as in the game.
  std::string imageFile(std::int64_t type) const override { return type % 2 ? "banana.jpg" : "group_wood.png"; }
  double maxSpeedOf(const framework::Entity&) const override { return 0.0; }
};

// The game window and the GUI on a render thread of their own, as Graphics
// has them.
class GuiScene {
 public:
  GuiScene() : m_Worker(std::make_shared<framework::Worker>(std::string("GuiBench"))) {
    m_Worker->start();
    grelk::initTexts();
    grelk::setLanguage(grelk::kLanguageEnglishText);
    m_Processing = framework::Processing::create();
    m_Processing->init();
    m_Processing->start();
    m_Worker->invokeAndWait([this] {
      m_Device = irr::createDevice(irr::video::EDT_OPENGL, irr::core::dimension2du(1280, 720), 32);
      if (!m_Device) return;
      m_Gui = std::make_shared<grelk::GUI>(nullptr, m_Worker);
      m_Gui->setProcessing(m_Processing);
      m_Gui->setHudReader(reader);
      m_Gui->init(m_Device);
    });
  }
  ~GuiScene() {
    m_Worker->invokeAndWait([this] {
      if (m_Gui) m_Gui->release();
      if (m_Device) m_Device->drop();
    });
    m_Processing->stop();
    m_Gui.reset();
    m_Worker->stopAndJoin();
    m_Processing->destroy();
    framework::Processing::releaseCreated();
  }

  bool ready() const { return m_Device && m_Gui && m_Gui->getWindow(grelk::gui::kInventoryWindow); }

  // The display as the game has it while the player plays.
  void showHud() {
    m_Processing->send(grelk::gui::GuiMessage(grelk::gui::GuiData::kShow, grelk::gui::kInventoryWindow));
    m_Processing->send(grelk::UpdateInventoryWindowCountMessage(std::make_shared<grelk::InventoryData>(10)));
    m_Processing->send(grelk::BuddyNumberMessage(2));
    m_Processing->send(framework::messages::PlayerFuelMessage(20.0, 100.0));
    m_Processing->send(framework::messages::PlayerHealthMessage(25.0, 100.0));
    m_Processing->send(framework::messages::PlayerStrengthMessage(80.0, 100.0));
    m_Processing->send(framework::messages::ExperienceTotalMessage(42));
    m_Processing->send(framework::messages::ShowHintMessage(3, "Press F to fly over to the next island"));
    m_Worker->invokeAndWait([this] { m_Frames = 0; });
    showLabels(true);
  }
  // The experience, speed and tutorial labels shown or hidden, leaving the
  // item bar and the status panel (the display's other two parts).
  void showLabels(bool shown) {
    m_Worker->invokeAndWait([this, shown] {
      const auto window = std::dynamic_pointer_cast<grelk::gui::InventoryWindow>(
          m_Gui->getWindow(grelk::gui::kInventoryWindow));
      for (CEGUI::Window* label : {window->getExperienceLabel(), window->getSpeedLabel(), window->getHelpTextLabel()})
        if (label) label->setVisible(shown);
    });
  }
  // A "Take all" of 100 items: one inventory notice per item, sent where the
  // explore window's button runs (the render thread), then the frame.
  void takeAll(const std::shared_ptr<grelk::InventoryData>& inventory) {
    m_Worker->invokeAndWait([&] {
      for (int item = 0; item < 100; ++item) m_Processing->send(grelk::UpdateInventoryWindowCountMessage(inventory));
    });
    frame();
  }
  void hideEverything() {
    m_Worker->invokeAndWait([this] {
      CEGUI::System::getSingleton().getDefaultGUIContext().setRootWindow(nullptr);
      m_Frames = -1000000;
    });
  }

  // One frame: the entity frame's part of the display (the blink step),
  // then the scene and the widgets drawn and shown.
  void frame() {
    if (const auto hud = m_Gui->getWindow(grelk::gui::kInventoryWindow)) hud->update();
    m_Worker->invokeAndWait([this] {
      m_Device->run();
      irr::video::IVideoDriver* driver = m_Device->getVideoDriver();
      driver->beginScene(true, true, irr::video::SColor(255, 60, 80, 120));
      m_Device->getSceneManager()->drawAll();
      m_Gui->render();
      // HUD_PICTURE=file.png: the display's 20th frame, to look at.
      if (std::getenv("HUD_PICTURE") && ++m_Frames == 20) {
        irr::video::IImage* image = framework::irrlicht::captureBackBuffer(driver);
        if (image) { driver->writeImageToFile(image, std::getenv("HUD_PICTURE")); image->drop(); }
      }
      driver->endScene();
    });
  }

 private:
  testsupport::InRunFolder m_InRunFolder;
  std::shared_ptr<framework::Worker> m_Worker;
  std::shared_ptr<framework::Processing> m_Processing;
  irr::IrrlichtDevice* m_Device = nullptr;
  int m_Frames = -1;  // render thread; counted from the display's show
  std::shared_ptr<grelk::GUI> m_Gui;

 public:
  const std::shared_ptr<FullBarReader> reader = std::make_shared<FullBarReader>();
};

GuiScene* scene = nullptr;

enum class Shown { kNothing, kBarAndPanel, kWholeDisplay };

void frames(benchmark::State& state, Shown shown) {
  if (!scene || !scene->ready()) {
    state.SkipWithError("no OpenGL window or widget toolkit: run under xvfb-run");
    return;
  }
  if (shown == Shown::kNothing) {
    scene->hideEverything();
  } else {
    scene->showHud();
  }
  for (int i = 0; i < 30; ++i) scene->frame();  // settled: textures made, geometry cached
  if (shown == Shown::kBarAndPanel) {
    // Hidden once the tutorial text has come through the message queue.
    scene->showLabels(false);
    for (int i = 0; i < 10; ++i) scene->frame();
  }
  // One iteration is one frame: the real time per iteration is the frame time.
  for (auto _ : state) scene->frame();
}

// The frame that follows a burst of 100 notices, and how many refreshes of
// the bar the bursts cost (one each: the refresh queued first serves them
// all).
void BM_FrameAfterTakeAll(benchmark::State& state) {
  if (!scene || !scene->ready()) {
    state.SkipWithError("no OpenGL window or widget toolkit: run under xvfb-run");
    return;
  }
  scene->showHud();
  const auto inventory = std::make_shared<grelk::InventoryData>(10);
  for (int i = 0; i < 30; ++i) scene->frame();
  const long before = scene->reader->reads.load();
  for (auto _ : state) scene->takeAll(inventory);
  state.counters["refreshes_per_burst"] =
      static_cast<double>(scene->reader->reads.load() - before) / static_cast<double>(state.iterations());
}

void BM_FrameWithoutHud(benchmark::State& state) { frames(state, Shown::kNothing); }
void BM_FrameWithBarAndPanel(benchmark::State& state) { frames(state, Shown::kBarAndPanel); }
void BM_FrameWithHud(benchmark::State& state) { frames(state, Shown::kWholeDisplay); }

BENCHMARK(BM_FrameWithoutHud)->UseRealTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_FrameWithBarAndPanel)->UseRealTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_FrameWithHud)->UseRealTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_FrameAfterTakeAll)->UseRealTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_FrameWithoutHud)->UseRealTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  GuiScene gui;
  scene = &gui;
  benchmark::RunSpecifiedBenchmarks();
  scene = nullptr;
  benchmark::Shutdown();
  return 0;
}
