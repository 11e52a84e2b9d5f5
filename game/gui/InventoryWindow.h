#pragma once
// The in-game head-up display (window type 2): the item bar (one row of ten
// cells at the bottom centre with the player's inventory slots), the status
// panel at the bottom left (buddies, energy, health, strength), the
// experience label at the top left, the speed label at the bottom right and
// the tutorial texts above the bar. The player's hints draw on its root.
//
//   build (GUI worker, once): widgets, ten subscriptions on the Processing,
//     the pad's mapper (InventoryWindowInput)
//   197 (any thread) -> the inventory kept as pending -> one refresh queued
//     on the GUI worker unless one is queued already -> refreshItemGrid
//     reads the pending inventory through the HudReader
//   17, 193, 35, 214, 215, 75, 31, 5, 27 (any thread) -> the widget change
//     runs on the GUI worker
//   a change of language (GUI thread) -> the experience label and the
//     shown hints rendered again in the new language, at once
//   onFrame (ProcessingWorker) -> one blink step of the three bars queued on
//     the GUI worker (again only when none is queued)
//
// Threads: every toolkit call runs on the GUI worker; handlers copy what
// they need from the message and hold the window weakly, so a message that
// arrives after the window is gone touches nothing. Every subscription is
// kept in the window's connection list (cut when it shuts down) and ends
// with the window at the latest.
#include <boost/signals2/connection.hpp>

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <CEGUI/String.h>

#include "game/gui/BlinkingBar.h"
#include "game/gui/GuiWindow.h"

namespace framework::irrlicht {
class IrrUtils;
}

namespace grelk {
class InventoryData;
class UpdateInventoryWindowCountMessage;
}  // namespace grelk

namespace grelk::gui {

class EnergyWidget;
class InventoryItem;
class HudReader;
class InventoryReceiver;
struct InventorySlotState;

class InventoryWindow : public GuiWindow {
 public:
  // What one cell of the bar shows.
  struct SlotView {
    std::uint32_t shownCount = 0;  // 0: nothing shown
    std::int64_t itemType = 0;     // the type shown; 0 when empty
    InventoryItem* itemWidget = nullptr;
    CEGUI::Window* countLabel = nullptr;
  };
  static constexpr std::int32_t kColumns = 10;

  // Call on the GUI worker (the root widget is made here). Without a reader
  // the bar stays empty. videoCapture hides the whole display (the
  // "videocapture" option): its handlers still run.
  InventoryWindow(std::shared_ptr<framework::irrlicht::IrrUtils> utils, std::shared_ptr<HudReader> reader,
                  bool videoCapture);
  ~InventoryWindow() override;

  // GUI worker: a widget of the toolkit type with a generated name,
  // attached nowhere (the hints make their texts with it).
  CEGUI::Window* createWindow(const std::string& typeName);

  // Message handlers (any thread).
  void onUpdateInventoryWindowCount(const UpdateInventoryWindowCountMessage& message);
  void onSelectedSlot(std::int32_t index);
  void onSetExperience(std::int32_t total);
  // GUI worker: the experience label in the current language.
  void relabelExperience();
  // GUI worker: the experience label and the shown hints in the current
  // language, at a change of language.
  void followLanguage();
  void onSpeed(double speed);
  // A hint's UTF-8 text under its key (its text id), kept as sent and shown
  // in the current language (inCurrentLanguage).
  void onHelpText(std::int32_t key, const std::string& utf8);
  void onRemoveHelpText(std::int32_t key);
  void onBuddyNumber(std::int32_t count);
  void onEnergy(double current, double maximum);
  void onHealth(double current, double maximum);
  void onStrength(double current, double maximum);

  // GUI worker: the bar from the slots (only the first ten have a cell).
  void refreshItemGrid(const std::vector<InventorySlotState>& slots);
  // GUI worker: one blink step of the three bars at `now` (program clock).
  void blinkBars(double now);

  // GUI worker, after build.
  InventoryReceiver* getReceiver() const { return m_Receiver; }
  // GUI worker: the item bar back under this window's root, after another
  // window (crafting) had it on show.
  void takeBackGrid();
  const std::vector<SlotView>& getSlotViews() const { return m_SlotViews; }
  CEGUI::Window* getExperienceLabel() const { return m_ExperienceLabel; }
  CEGUI::Window* getSpeedLabel() const { return m_SpeedLabel; }
  CEGUI::Window* getHelpTextLabel() const { return m_HelpTextLabel; }
  CEGUI::Window* getBuddiesLabel() const { return m_BuddiesLabel; }
  const BlinkingBar& getEnergyBar() const { return m_EnergyBar; }
  const BlinkingBar& getHealthBar() const { return m_HealthBar; }
  const BlinkingBar& getStrengthBar() const { return m_StrengthBar; }
  const std::shared_ptr<EnergyWidget>& getEnergyWidget() const { return m_EnergyWidget; }

 protected:
  void build() override;
  void onShow() override;
  void onHide() override;
  void onFrame() override;

 private:
  std::shared_ptr<InventoryWindow> self();
  // Runs the call on the GUI worker with the window alive: at once when
  // already there, else queued.
  void onGui(std::function<void(InventoryWindow&)> call);
  void subscribe();
  void buildStatusPanel();
  CEGUI::Window* makeStatusLabel(std::int32_t textId);
  void addBarLine(std::int32_t textId, BlinkingBar (*makeBar)(CEGUI::Window*), BlinkingBar& bar);
  // Any thread: the bar's progress set on the GUI worker.
  void setProgressOf(BlinkingBar InventoryWindow::*bar, double current, double maximum);

  void runQueuedRefresh();
  void clearView(SlotView& view);
  void showView(SlotView& view, std::int32_t column, const InventorySlotState& slot);
  void refreshHelpTextLabel();

  std::shared_ptr<framework::irrlicht::IrrUtils> m_IrrUtils;
  std::shared_ptr<HudReader> m_Reader;
  const bool m_VideoCapture;

  // GUI worker only.
  InventoryReceiver* m_Receiver = nullptr;
  const std::int32_t m_NumColumns = kColumns;
  std::vector<SlotView> m_SlotViews;
  CEGUI::Window* m_ExperienceLabel = nullptr;
  CEGUI::Window* m_SpeedLabel = nullptr;
  CEGUI::Window* m_HelpTextLabel = nullptr;
  std::shared_ptr<EnergyWidget> m_EnergyWidget;
  CEGUI::Window* m_BuddiesLabel = nullptr;
  BlinkingBar m_EnergyBar;
  BlinkingBar m_HealthBar;
  BlinkingBar m_StrengthBar;

  // The last experience total reported (any thread).
  std::atomic<std::int32_t> m_ExperienceTotal{0};

  // Written by the handlers on any thread.
  std::mutex m_Lock;  // never held while a call is queued or a message sent
  std::map<std::int32_t, std::string> m_HelpTexts;  // as sent, UTF-8
  std::shared_ptr<InventoryData> m_PendingInventory;
  std::atomic<bool> m_RefreshQueued{false};
  std::atomic<bool> m_BlinkQueued{false};

  std::vector<boost::signals2::scoped_connection> m_Subscriptions;
};

}  // namespace grelk::gui
