#include "game/player/SelectableWithRaycastComponent.h"

#include "framework/NodeComponent.h"
#include "framework/components/ConnectWeakly.h"
#include "game/scene/NodeFactory.h"

namespace grelk {

SelectableWithRaycastComponent::SelectableWithRaycastComponent(const std::shared_ptr<framework::Entity>& owner,
                                                               double size, const framework::Vector4d& offset)
    : AI(owner), m_Size(size), m_Offset(offset) {}

SelectableWithRaycastComponent::~SelectableWithRaycastComponent() = default;

void SelectableWithRaycastComponent::init() {
  m_Highlight = createCubeNode(getPosition() + m_Offset, framework::Vector4d(1.0, 1.0, 1.0, 0.0), m_Size);
  // A component of the owner, so the cube follows the owner's moves and
  // ends with it.
  if (m_Highlight) addSiblingComponent(m_Highlight);
  framework::component::connectWeakly(*this, &SelectableWithRaycastComponent::onSelected);
}

void SelectableWithRaycastComponent::start() {
  if (!m_Highlight) return;
  m_Highlight->setWireframe();
  m_Highlight->deactivate();
}

void SelectableWithRaycastComponent::onSelected(const framework::messages::ShowAimMarkerMessage&) {
  if (!m_Highlight) return;
  // The flag before the cube: a frame that runs between the two then keeps
  // the cube instead of hiding it for good while notices keep coming.
  m_Selected.store(true);
  m_Highlight->activate();
  m_Highlight->setPosition(getPosition() + m_Offset);
}

void SelectableWithRaycastComponent::update() {
  if (!m_Highlight) return;
  if (m_Selected.exchange(false)) {
    // A notice came since the last frame; it may have met a hide of this
    // very frame on its way, so the cube is shown again rather than assumed.
    m_Highlight->activate();
  } else {
    m_Highlight->deactivate();
  }
}

}  // namespace grelk
