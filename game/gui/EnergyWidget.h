#pragma once
// The status panel's container: a list of lines, each a label on the left
// and a value (a text or a progress bar) on the right, laid out as evenly
// spaced rows inside the container. It only arranges the widgets; they
// belong to the toolkit's window manager. GUI worker only.
#include <deque>
#include <memory>

namespace CEGUI {
class Window;
}

namespace grelk::gui {

class BaseWidget {
 public:
  virtual ~BaseWidget() = default;
};

struct LineWidget {
  CEGUI::Window* label = nullptr;
  CEGUI::Window* value = nullptr;
};

class EnergyWidget : public BaseWidget {
 public:
  explicit EnergyWidget(CEGUI::Window* container) : m_Container(container) {}
  ~EnergyWidget() override = default;

  // Appends a line under the others (both widgets become children of the
  // container) and lays all lines out again.
  void addLine(CEGUI::Window* label, CEGUI::Window* value);
  // n lines share 0.8 of the container's height from 0.1 down; labels take
  // the left 0.28, values 0.68 from 0.31.
  void layoutLines();

  CEGUI::Window* getContainer() const { return m_Container; }
  const std::deque<std::shared_ptr<LineWidget>>& getLines() const { return m_Lines; }

 private:
  CEGUI::Window* m_Container;
  std::deque<std::shared_ptr<LineWidget>> m_Lines;
};

}  // namespace grelk::gui
