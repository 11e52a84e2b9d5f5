#pragma once
// What the menu tests share besides the GUI fixture: clicking a widget the
// way the toolkit does when the player clicks it, and a record, in order,
// of the messages a menu sends to the game and to the player.
#include <gtest/gtest.h>

#include <CEGUI/CEGUI.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "framework/Entity.h"
#include "framework/MessageDispatcher.h"
#include "framework/Worker.h"

namespace guitest {

// Fires the click on the GUI worker and waits; how many handlers took it.
inline unsigned clickOnGui(framework::Worker& guiWorker, CEGUI::Window* widget) {
  unsigned handled = 0;
  EXPECT_TRUE(guiWorker.invokeAndWait([&] {
    CEGUI::WindowEventArgs args(widget);
    widget->fireEvent(CEGUI::Window::EventMouseClick, args);
    handled = args.handled;
  }));
  return handled;
}

// Counts a widget's events and those that fired off the GUI worker.
class EventThreads {
 public:
  // Call on the GUI worker.
  void watch(CEGUI::Window* widget, const CEGUI::String& event, std::shared_ptr<framework::Worker> guiWorker) {
    widget->subscribeEvent(event, [this, guiWorker](const CEGUI::EventArgs&) {
      ++fired;
      if (!guiWorker->isCurrentThread()) ++offGui;
      return true;
    });
  }
  std::atomic<int> fired{0};
  std::atomic<int> offGui{0};
};

// The ids of the listed message types as they reach the dispatchers it
// listens on, in arrival order, from any thread.
class MessageOrder {
 public:
  template <class... Messages>
  void listen(framework::MessageDispatcher& dispatcher) {
    (dispatcher.connect<Messages>([this](const Messages&) { add(Messages::id); }), ...);
  }
  std::vector<std::uint16_t> ids() const {
    std::lock_guard<std::mutex> lock(m_Lock);
    return m_Ids;
  }

 private:
  void add(std::uint16_t id) {
    std::lock_guard<std::mutex> lock(m_Lock);
    m_Ids.push_back(id);
  }

  mutable std::mutex m_Lock;
  std::vector<std::uint16_t> m_Ids;
};

}  // namespace guitest
