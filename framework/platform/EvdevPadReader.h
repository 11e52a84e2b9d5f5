#pragma once
// The game's pads on Linux: up to four evdev game pads or joysticks from a
// device folder ("/dev/input"). The folder is scanned once at construction
// and again whenever it changes (a pad plugged in, its node's access
// rights set after it appeared, a pad pulled out that frees a number for
// a fifth), as told by a non-blocking inotify watch; each refresh drains
// every open pad without waiting. A pad keeps its number while it stays
// connected. With no readable pad there is simply no pad.
#include <array>
#include <functional>
#include <memory>
#include <string>

#include "framework/platform/EvdevPadDevice.h"
#include "framework/platform/PadState.h"

namespace framework::platform {

class EvdevPadReader : public PadReader {
 public:
  // Opens the device at a path, null when it is no pad.
  using Opener = std::function<std::unique_ptr<EvdevPadDevice>(const std::string& path)>;

  explicit EvdevPadReader(std::string folder = "/dev/input", Opener opener = &EvdevPadDevice::open);
  ~EvdevPadReader() override;
  EvdevPadReader(const EvdevPadReader&) = delete;
  EvdevPadReader& operator=(const EvdevPadReader&) = delete;

  void refresh() override;
  bool readPad(int pad, PadState& state) const override;

  // Puts an already open device in the first free number; false (and the
  // device is dropped) when four pads are connected.
  bool adopt(std::unique_ptr<EvdevPadDevice> device);
  int connectedCount() const;

 private:
  void scanFolder();
  bool folderChanged();
  bool isOpen(const std::string& path) const;

  std::string m_Folder;
  Opener m_Opener;
  int m_Watch = -1;
  std::array<std::unique_ptr<EvdevPadDevice>, kMaxPads> m_Pads;
};

}  // namespace framework::platform
