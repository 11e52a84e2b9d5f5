#include "game/player/hints/HelpTextComponent.h"

#include <utility>

#include "framework/Entity.h"
#include "game/player/hints/ExperienceTextWindow.h"
#include "game/player/hints/HelpTextCraftingComponent.h"
#include "game/player/hints/HelpTextEnergyComponent.h"
#include "game/player/hints/HelpTextExperienceMenuComponent.h"
#include "game/player/hints/HelpTextFlyComponent.h"
#include "game/player/hints/HelpTextFullInventoryComponent.h"
#include "game/player/hints/HelpTextOpenInventoryComponent.h"
#include "game/player/hints/HelpTextPlantTreesComponent.h"
#include "game/player/hints/HelpTextStartComponent.h"

namespace grelk {

HelpTextComponent::HelpTextComponent(const std::shared_ptr<framework::Entity>& owner,
                                     std::shared_ptr<gui::GuiContext> gui)
    : AI(owner), m_Gui(std::move(gui)) {}

HelpTextComponent::~HelpTextComponent() { releaseWindow(); }

void HelpTextComponent::init() {
  std::weak_ptr<HelpTextComponent> weak = std::static_pointer_cast<HelpTextComponent>(getSelf());
  connectToProcessing<framework::messages::StoryContinuedMessage>(
      [weak](const framework::messages::StoryContinuedMessage& message) {
        if (const auto self = weak.lock()) self->addHints(message);
      });
}

bool HelpTextComponent::hintsAdded() const {
  std::lock_guard<std::mutex> lock(m_Lock);
  return m_HintsAdded;
}

std::shared_ptr<ExperienceTextWindow> HelpTextComponent::getExperienceText() const {
  std::lock_guard<std::mutex> lock(m_Lock);
  return m_Window;
}

void HelpTextComponent::addHints(const framework::messages::StoryContinuedMessage&) {
  const auto owner = getOwner();
  if (!owner) return;
  std::shared_ptr<gui::GuiContext> gui;
  std::shared_ptr<ExperienceTextWindow> window;
  {
    std::lock_guard<std::mutex> lock(m_Lock);
    if (m_HintsAdded) return;
    m_HintsAdded = true;
    if (!m_Gui) m_Gui = gui::getGuiContext();
    gui = m_Gui;
    if (gui) m_Window = std::make_shared<ExperienceTextWindow>(gui);
    window = m_Window;
  }

  owner->addComponent(std::make_shared<HelpTextFlyComponent>(owner));
  owner->addComponent(std::make_shared<HelpTextCraftingComponent>(owner));
  owner->addComponent(std::make_shared<HelpTextPlantTreesComponent>(owner));
  owner->addComponent(std::make_shared<HelpTextExperienceMenuComponent>(owner));
  owner->addComponent(std::make_shared<HelpTextFullInventoryComponent>(owner));
  owner->addComponent(std::make_shared<HelpTextEnergyComponent>(owner));
  owner->addComponent(std::make_shared<HelpTextOpenInventoryComponent>(owner));
  owner->addComponent(std::make_shared<HelpTextStartComponent>(owner));

  // The window's creation is queued before any gain can be, so every
  // gain finds the window made.
  if (window && gui->getWorker()) gui->getWorker()->invokeWhileAlive(window, &ExperienceTextWindow::create);

  std::weak_ptr<HelpTextComponent> weak = std::static_pointer_cast<HelpTextComponent>(getSelf());
  connect<framework::messages::AddExperienceMessage>([weak](const framework::messages::AddExperienceMessage& message) {
    if (const auto self = weak.lock()) self->onSetExperience(message);
  });
}

HelpTextComponent::WindowOnGui HelpTextComponent::windowOnGui() const {
  std::lock_guard<std::mutex> lock(m_Lock);
  if (!m_Window || !m_Gui || !m_Gui->getWorker()) return {};
  return {m_Window, m_Gui->getWorker()};
}

void HelpTextComponent::onSetExperience(const framework::messages::AddExperienceMessage& message) {
  const WindowOnGui target = windowOnGui();
  if (!target.window) return;
  target.worker->invokeWhileAlive(target.window, &ExperienceTextWindow::showExperience, message.getValue());
}

void HelpTextComponent::update() {
  const WindowOnGui target = windowOnGui();
  if (target.window && target.window->isPending())
    target.worker->invokeWhileAlive(target.window, &ExperienceTextWindow::refresh);
}

void HelpTextComponent::stop() { releaseWindow(); }

void HelpTextComponent::releaseWindow() {
  std::shared_ptr<ExperienceTextWindow> window;
  std::shared_ptr<gui::GuiContext> gui;
  {
    std::lock_guard<std::mutex> lock(m_Lock);
    window = std::move(m_Window);
    m_Window.reset();
    gui = m_Gui;
  }
  if (!window || !gui) return;
  // The queued call holds the window itself, not this component, which may
  // be gone by the time the GUI thread runs it. A stopped GUI thread runs
  // nothing; the toolkit's teardown then takes the window.
  gui->runOnGui([window] { window->destroy(); });
}

}  // namespace grelk
