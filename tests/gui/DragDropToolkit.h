#pragma once
// A screen for drag-and-drop tests: the null toolkit with the inventory
// widget types, an 800 by 600 pixel root window as the default context's
// root, receivers and items made through the toolkit's window manager, and
// the mouse driven through the context as the player would drive it.
#include <CEGUI/CEGUI.h>

#include <cstdint>
#include <string>
#include <vector>

#include "game/gui/dragdrop/InventoryItem.h"
#include "game/gui/dragdrop/InventoryReceiver.h"
#include "game/gui/dragdrop/InventoryWidgetTypes.h"
#include "gui/NullToolkit.h"

namespace guitest {

inline CEGUI::UVector2 pixelsAt(float x, float y) {
  return CEGUI::UVector2(CEGUI::UDim(0.0f, x), CEGUI::UDim(0.0f, y));
}
inline CEGUI::USize pixelSize(float width, float height) {
  return CEGUI::USize(CEGUI::UDim(0.0f, width), CEGUI::UDim(0.0f, height));
}

// The receiver's occupancy row by row, rows joined by '/': "0100/0000".
inline std::string occupancy(const grelk::gui::InventoryReceiver& receiver) {
  std::string cells;
  for (std::int32_t y = 0; y < receiver.gridHeight(); ++y) {
    if (y > 0) cells += '/';
    for (std::int32_t x = 0; x < receiver.gridWidth(); ++x) cells += receiver.isCellOccupied(x, y) ? '1' : '0';
  }
  return cells;
}

class DragDropScreen {
 public:
  DragDropScreen()
      : m_Context(nullToolkit().getDefaultGUIContext()),
        m_DisplaySize(CEGUI::System::getSingleton().getRenderer()->getDisplaySize()) {
    grelk::gui::registerInventoryWidgetTypes();
    // The null renderer's display starts 0 by 0, and the toolkit keeps the
    // pointer inside the area it worked out from that.
    CEGUI::System::getSingleton().notifyDisplaySizeChanged(CEGUI::Sizef(800.0f, 600.0f));
    m_Context.getMouseCursor().setConstraintArea(nullptr);
    // Two presses at one spot in quick succession would be a double click,
    // which a drag container does not take as a press: every press here is
    // a single click, however soon it follows the last.
    m_Context.setMouseButtonMultiClickTimeout(0.0f);
    m_Context.setMouseButtonMultiClickTolerance(CEGUI::Sizef(0.0f, 0.0f));
    m_Root = CEGUI::WindowManager::getSingleton().createWindow("DefaultWindow");
    m_Root->setPosition(pixelsAt(0.0f, 0.0f));
    m_Root->setSize(pixelSize(800.0f, 600.0f));
    m_Context.setRootWindow(m_Root);
  }
  ~DragDropScreen() {
    m_Context.injectMouseButtonUp(CEGUI::LeftButton);
    m_Context.setRootWindow(nullptr);
    // Items placed in a receiver go with the root; the others on their own.
    for (CEGUI::Window* item : m_Items)
      if (!item->getParent()) CEGUI::WindowManager::getSingleton().destroyWindow(item);
    CEGUI::WindowManager::getSingleton().destroyWindow(m_Root);
    CEGUI::WindowManager::getSingleton().cleanDeadPool();
    CEGUI::System::getSingleton().notifyDisplaySizeChanged(m_DisplaySize);
    m_Context.getMouseCursor().setConstraintArea(nullptr);
    m_Context.setMouseButtonMultiClickTimeout(CEGUI::GUIContext::DefaultMouseButtonMultiClickTimeout);
    m_Context.setMouseButtonMultiClickTolerance(CEGUI::GUIContext::DefaultMouseButtonMultiClickTolerance);
  }
  DragDropScreen(const DragDropScreen&) = delete;
  DragDropScreen& operator=(const DragDropScreen&) = delete;

  // A receiver of columns by rows cells, each cellPixels square, with its
  // top-left corner at (left, top) on the screen.
  grelk::gui::InventoryReceiver& addReceiver(float left, float top, std::int32_t columns, std::int32_t rows,
                                             float cellPixels = 100.0f) {
    auto* receiver = static_cast<grelk::gui::InventoryReceiver*>(
        CEGUI::WindowManager::getSingleton().createWindow(grelk::gui::InventoryReceiver::WidgetTypeName));
    receiver->setPosition(pixelsAt(left, top));
    receiver->setSize(pixelSize(columns * cellPixels, rows * cellPixels));
    receiver->setGridSize(columns, rows);
    m_Root->addChild(receiver);
    return *receiver;
  }

  // An unplaced item of columns by rows solid cells, attached nowhere.
  grelk::gui::InventoryItem& makeItem(std::int32_t columns, std::int32_t rows) {
    auto* item = static_cast<grelk::gui::InventoryItem*>(
        CEGUI::WindowManager::getSingleton().createWindow(grelk::gui::InventoryItem::WidgetTypeName));
    item->setGridSize(columns, rows);
    m_Items.push_back(item);
    return *item;
  }

  // Presses the left button at `from`, moves to `to` (past the drag
  // threshold) and, when asked, releases it there.
  void drag(CEGUI::Vector2f from, CEGUI::Vector2f to, bool release = true) {
    m_Context.injectMousePosition(from.d_x, from.d_y);
    m_Pointer = from;
    m_Context.injectMouseButtonDown(CEGUI::LeftButton);
    moveTo(to);
    if (release) m_Context.injectMouseButtonUp(CEGUI::LeftButton);
  }
  // Moves the pointer in a few steps, as a hand would.
  void moveTo(CEGUI::Vector2f to) {
    constexpr int kSteps = 4;
    const CEGUI::Vector2f from = m_Pointer;
    for (int step = 1; step <= kSteps; ++step) {
      const float part = static_cast<float>(step) / kSteps;
      m_Context.injectMousePosition(from.d_x + (to.d_x - from.d_x) * part, from.d_y + (to.d_y - from.d_y) * part);
    }
    m_Pointer = to;
  }
  void release() { m_Context.injectMouseButtonUp(CEGUI::LeftButton); }

  CEGUI::Window& root() { return *m_Root; }

 private:
  CEGUI::GUIContext& m_Context;
  CEGUI::Sizef m_DisplaySize;
  CEGUI::Window* m_Root = nullptr;
  CEGUI::Vector2f m_Pointer{0.0f, 0.0f};
  std::vector<CEGUI::Window*> m_Items;
};

}  // namespace guitest
