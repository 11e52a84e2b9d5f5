#pragma once
// Application messages of the menus: window commands (221), the widget
// toolkit's cursor and mouse look (222), the start menu's Continue button
// (225), and the notices with which the menus start, leave, respawn and end
// play. They travel on the processing-wide dispatcher.
#include <cstdint>

#include "framework/messages/Message.h"
#include "framework/messages/families/NoticeFamilies.h"

namespace framework::messages {

// The new-game story screen's Continue button (a world message).
using StoryContinuedMessage = ObjectActionMessage_base<83>;
// Play starts or resumes (216), is left for a menu (217).
using ResumePlayMessage = Message<216, kApplicationMessage>;
using LeavePlayMessage = Message<217, kApplicationMessage>;
// Respawn chosen in the game-over window.
using RespawnMessage = Message<213, kApplicationMessage>;
using ExitRequestedMessage = Message<220, kApplicationMessage>;
// Hide every visible window of the GUI.
using HideMenusMessage = Message<226, kApplicationMessage>;

}  // namespace framework::messages

namespace grelk::gui {

// A window command: 0 show (hiding the window shown before), 1 hide,
// 2 toggle; then the window type, an index into the GUI's list of windows.
class GuiData {
 public:
  static constexpr std::int32_t kShow = 0;
  static constexpr std::int32_t kHide = 1;
  static constexpr std::int32_t kToggle = 2;

  GuiData() = default;
  GuiData(std::int32_t command, std::int32_t windowType) : m_Command(command), m_WindowType(windowType) {}

  std::int32_t getCommand() const { return m_Command; }
  std::int32_t getWindowType() const { return m_WindowType; }

  std::int32_t m_Command = 0;
  std::int32_t m_WindowType = 0;
};

// 221: the header, then the command and the window type.
class GuiMessage : public framework::messages::Message<221, framework::messages::kApplicationMessage>,
                   public GuiData {
 public:
  GuiMessage() = default;
  GuiMessage(std::int32_t command, std::int32_t windowType) : GuiData(command, windowType) {}
};

// 222: whether the widget toolkit shows its cursor, then whether the window
// event receiver turns mouse movement into looking around.
class GuiMouseCursorMessage
    : public framework::messages::Message<222, framework::messages::kApplicationMessage> {
 public:
  GuiMouseCursorMessage() = default;
  GuiMouseCursorMessage(bool showCursor, bool mouseLook) : m_ShowCursor(showCursor), m_MouseLook(mouseLook) {}

  bool getShowCursor() const { return m_ShowCursor; }
  bool getMouseLook() const { return m_MouseLook; }

 private:
  bool m_ShowCursor = false;
  bool m_MouseLook = false;
};

// 225: the state the Continue button takes (false greys it out).
class ContinueButtonSetStateMessage
    : public framework::messages::Message<225, framework::messages::kApplicationMessage> {
 public:
  ContinueButtonSetStateMessage() = default;
  explicit ContinueButtonSetStateMessage(bool enabled) : m_Enabled(enabled) {}

  bool isEnabled() const { return m_Enabled; }

 private:
  bool m_Enabled = false;
};

}  // namespace grelk::gui
