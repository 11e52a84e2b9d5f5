#pragma once
// A child of a loaded layout, of the widget class a window relies on. A
// layout that names the child but gives it another kind is a fault of the
// layout file: it is thrown, and the window's build reports it and goes on
// without its widgets rather than using a widget of the wrong class.
// GUI worker only.
#include <CEGUI/Window.h>

#include <stdexcept>
#include <string>

namespace grelk::gui {

template <class Widget>
Widget* layoutChild(CEGUI::Window* layout, const char* name) {
  auto* widget = dynamic_cast<Widget*>(layout->getChild(name));
  if (!widget) {
    throw std::runtime_error(std::string("\"") + name + "\" in \"" + layout->getName().c_str() +
                             "\" is of the wrong kind");
  }
  return widget;
}

}  // namespace grelk::gui
