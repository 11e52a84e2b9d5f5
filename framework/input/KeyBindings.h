#pragma once
// What a key does in play. The window event receiver calls these when a
// key's down state changes, after it has sent the raw KeyMessage; auto-repeat
// events of a held key never reach them. Both run on the thread that pumps
// the window's events (the render thread). The results are not used by the
// receiver; they say whether the key is bound.
#include "framework/rendering/IrrlichtInclude.h"

namespace framework::input {

class KeyBindings {
 public:
  virtual ~KeyBindings() = default;
  virtual bool handleKeyDown(const irr::SEvent::SKeyInput& key) = 0;
  virtual bool handleKeyUp(const irr::SEvent::SKeyInput& key) = 0;
  // The key was let go without the user releasing it (the window lost the
  // focus): end what holding it does, but fire no action bound to its
  // release, so alt-tab with Escape or F12 held opens no menu and takes no
  // screenshot. By default nothing is held.
  virtual void cancelKey(const irr::SEvent::SKeyInput& key) { (void)key; }
};

}  // namespace framework::input
