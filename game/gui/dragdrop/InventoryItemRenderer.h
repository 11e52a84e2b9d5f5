#pragma once
// The window renderer of item windows: draws the look's imagery for the
// drag state ("Normal", "DraggingValidTarget", "DraggingInvalidTarget");
// on any other window, "Enabled" or "Disabled".
#include <CEGUI/WindowRenderer.h>

namespace grelk::gui {

class InventoryItemRenderer : public CEGUI::WindowRenderer {
 public:
  static const CEGUI::String TypeName;

  explicit InventoryItemRenderer(const CEGUI::String& type);

  void render() override;
};

}  // namespace grelk::gui
