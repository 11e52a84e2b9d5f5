/*
 * Waits on the Processing for the new-game message, then sets up the player's hints and the
 * experience display and feeds that display from then on. init only subscribes; addHints does the
 * work once, in the order display, hints, experience subscription. After that, gains and update
 * reach the display through display(), which copies the pointer under m_Lock, and both stop and
 * the destructor end in releaseDisplay.
 */
#include "game/player/hints/HelpTextComponent.h"

#include <utility>

#include "framework/Entity.h"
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
                                     ExperienceDisplayMaker makeDisplay)
    : AI(owner), m_MakeDisplay(std::move(makeDisplay)) {}

HelpTextComponent::~HelpTextComponent() { releaseDisplay(); }

void HelpTextComponent::init() {
  std::weak_ptr<HelpTextComponent> weak = std::static_pointer_cast<HelpTextComponent>(getSelf());
  // The handler holds only a weak pointer, so the subscription does not keep a removed component
  // alive, and a message that comes after its end does nothing.
  connectToProcessing<framework::messages::StoryContinuedMessage>(
      [weak](const framework::messages::StoryContinuedMessage& message) {
        if (const auto self = weak.lock()) self->addHints(message);
      });
}

bool HelpTextComponent::hintsAdded() const {
  std::lock_guard<std::mutex> lock(m_Lock);
  return m_HintsAdded;
}

std::shared_ptr<ExperienceDisplay> HelpTextComponent::getExperienceDisplay() const { return display(); }

void HelpTextComponent::addHints(const framework::messages::StoryContinuedMessage&) {
  const auto owner = getOwner();
  if (!owner) return;
  {
    // The maker runs while this lock is held, so it must not call hintsAdded or
    // getExperienceDisplay on this component: std::mutex is not recursive.
    std::lock_guard<std::mutex> lock(m_Lock);
    if (m_HintsAdded) return;
    m_HintsAdded = true;
    // Made before any gain can arrive, so every gain finds the display
    // (whose window work is queued in that order).
    m_Display = m_MakeDisplay ? m_MakeDisplay() : makeExperienceDisplay();
  }

  owner->addComponent(std::make_shared<HelpTextFlyComponent>(owner));
  owner->addComponent(std::make_shared<HelpTextCraftingComponent>(owner));
  owner->addComponent(std::make_shared<HelpTextPlantTreesComponent>(owner));
  owner->addComponent(std::make_shared<HelpTextExperienceMenuComponent>(owner));
  owner->addComponent(std::make_shared<HelpTextFullInventoryComponent>(owner));
  owner->addComponent(std::make_shared<HelpTextEnergyComponent>(owner));
  owner->addComponent(std::make_shared<HelpTextOpenInventoryComponent>(owner));
  owner->addComponent(std::make_shared<HelpTextStartComponent>(owner));

  std::weak_ptr<HelpTextComponent> weak = std::static_pointer_cast<HelpTextComponent>(getSelf());
  connect<framework::messages::AddExperienceMessage>([weak](const framework::messages::AddExperienceMessage& message) {
    if (const auto self = weak.lock()) self->onSetExperience(message);
  });
}

std::shared_ptr<ExperienceDisplay> HelpTextComponent::display() const {
  std::lock_guard<std::mutex> lock(m_Lock);
  return m_Display;
}

void HelpTextComponent::onSetExperience(const framework::messages::AddExperienceMessage& message) {
  // The local shared_ptr keeps the display alive through the call even if another thread releases
  // it meanwhile.
  if (const auto shown = display()) shown->show(message.getValue());
}

void HelpTextComponent::update() {
  if (const auto shown = display()) shown->refresh();
}

void HelpTextComponent::stop() { releaseDisplay(); }

void HelpTextComponent::releaseDisplay() {
  std::shared_ptr<ExperienceDisplay> released;
  {
    std::lock_guard<std::mutex> lock(m_Lock);
    // Taking the pointer out under the lock lets one caller win: when the destructor follows stop,
    // it finds null and release is not called twice. The call itself waits until the lock is free.
    released = std::move(m_Display);
    m_Display.reset();
  }
  if (released) released->release();
}

}  // namespace grelk
