/*
 * Answers what Graphics asks from values a test sets, and records what Graphics reports so that
 * the test can read it back. The player and world folder share one mutex and the flags and records
 * are atomics, so they may change while another thread reads them.
 */
#pragma once
// A game around the Graphics container for tests: a message service, a
// chosen driver, a settable player and world folder, and counters of what
// Graphics reported back.
#include <atomic>
#include <mutex>
#include <string>

#include "framework/Entity.h"
#include "framework/Processing.h"
#include "game/graphics/GraphicsEnvironment.h"

namespace tarvok_test {

class FakeGraphicsEnvironment : public grelk::GraphicsEnvironment {
 public:
  FakeGraphicsEnvironment(std::shared_ptr<framework::Processing> processing, irr::video::E_DRIVER_TYPE driver)
      : m_Processing(std::move(processing)), m_Driver(driver) {}

  std::shared_ptr<framework::Processing> getProcessing() override { return m_Processing; }
  irr::video::E_DRIVER_TYPE getDriverType() override { return m_Driver; }
  irr::core::dimension2du getWindowSize() override { return windowSize; }
  std::shared_ptr<framework::Entity> getPlayer() override {
    std::lock_guard<std::mutex> lock(m_Mutex);
    // The copy is made under the lock, so the caller keeps its player alive even if setPlayer
    // replaces it.
    return m_Player;
  }
  void setPlayer(const std::shared_ptr<framework::Entity>& player) {
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Player = player;
  }
  std::string getWorldFilePath(const std::string& fileName) override {
    std::lock_guard<std::mutex> lock(m_Mutex);
    // Plain joining: the folder must bring its own trailing slash, as "/tmp/w/" with "a.dm" gives
    // "/tmp/w/a.dm". An unset folder gives the bare file name.
    return m_WorldFolder + fileName;
  }
  void setWorldFolder(const std::string& folder) {
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_WorldFolder = folder;
  }
  bool isGameRunning() override { return gameRunning.load(); }
  bool isNoSkybox() override { return noSkybox.load(); }
  double getLastTickSeconds() override { return lastTick.load(); }
  void setGraphicsFrameTime(double ms) override {
    frameTimes.fetch_add(1);
    lastFrameTime.store(ms);
  }
  void setFogEnabled(bool on) override { fog.store(on ? 1 : 0); }
  // The input a test chose (set before init), or the plain one.
  std::shared_ptr<grelk::GraphicsInput> makeInput() override {
    // The qualified call reaches the base version; without the qualifier it would call itself
    // without end.
    return input ? input : grelk::GraphicsEnvironment::makeInput();
  }

  std::atomic<bool> gameRunning{false};
  std::atomic<bool> noSkybox{false};
  std::atomic<double> lastTick{0.0};
  std::atomic<int> frameTimes{0};
  std::atomic<double> lastFrameTime{-1.0};
  // Stays -1 until the first report, then 1 or 0, which tells "never set" from "switched off".
  std::atomic<int> fog{-1};
  // Neither this nor input is guarded, so set both before another thread can read them.
  irr::core::dimension2du windowSize{320, 240};
  std::shared_ptr<grelk::GraphicsInput> input;

 private:
  std::mutex m_Mutex;
  std::shared_ptr<framework::Processing> m_Processing;
  irr::video::E_DRIVER_TYPE m_Driver;
  std::shared_ptr<framework::Entity> m_Player;
  std::string m_WorldFolder;
};

}  // namespace tarvok_test
