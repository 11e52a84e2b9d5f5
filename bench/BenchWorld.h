#pragma once
// A World of the game with its game start, its settings and game data in a
// folder of its own, taken through init and start at construction and
// through stop and destroy when it goes, leaving a fresh game state behind.
#include <memory>
#include <string>

#include "framework/Gamestate.h"
#include "game/app/GameData.h"
#include "game/app/GameStart.h"
#include "game/app/Settings.h"
#include "game/app/World.h"

namespace bench {

class BenchWorld {
 public:
  BenchWorld(const std::string& folder, irr::video::E_DRIVER_TYPE driver) {
    grelk::Gamestate::setGameDataFactory([folder] {
      auto data = std::make_shared<grelk::GameData>(folder + "/gamedata.dat", folder + "/saves");
      data->load();
      return data;
    });
    auto options = std::make_shared<grelk::Options>(folder + "/settings.cfg");
    grelk::Gamestate::get().setOptions(options);
    grelk::WorldParts parts;
    parts.driverType = driver;
    m_Start = grelk::installGameStart(parts);
    m_World = std::make_shared<grelk::World>(options, parts);
    grelk::Gamestate::get().setWorld(m_World);
    m_Started = m_World->runInit() && m_World->runStart();
  }

  ~BenchWorld() {
    if (m_Started) {
      m_World->runStop();
      m_World->runDestroy();
    }
    m_World.reset();
    grelk::Gamestate::shutdown();
    grelk::Gamestate::setGameDataFactory(nullptr);
  }

  BenchWorld(const BenchWorld&) = delete;
  BenchWorld& operator=(const BenchWorld&) = delete;

  bool started() const { return m_Started; }
  const std::shared_ptr<grelk::World>& world() const { return m_World; }
  const std::shared_ptr<grelk::GameStart>& start() const { return m_Start; }

 private:
  std::shared_ptr<grelk::GameStart> m_Start;
  std::shared_ptr<grelk::World> m_World;
  bool m_Started = false;
};

}  // namespace bench
