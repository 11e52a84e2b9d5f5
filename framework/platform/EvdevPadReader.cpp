#include "framework/platform/EvdevPadReader.h"

#include <dirent.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>
#include <vector>

namespace framework::platform {

EvdevPadReader::EvdevPadReader(std::string folder, Opener opener)
    : m_Folder(std::move(folder)), m_Opener(std::move(opener)) {
  m_Watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  if (m_Watch >= 0 &&
      inotify_add_watch(m_Watch, m_Folder.c_str(), IN_CREATE | IN_ATTRIB | IN_MOVED_TO | IN_DELETE) < 0) {
    // No folder to watch (no input devices at all): no pads, now or later.
    ::close(m_Watch);
    m_Watch = -1;
  }
  scanFolder();
}

EvdevPadReader::~EvdevPadReader() {
  if (m_Watch >= 0) ::close(m_Watch);
}

bool EvdevPadReader::folderChanged() {
  if (m_Watch < 0) return false;
  bool changed = false;
  alignas(inotify_event) char buffer[4096];
  for (;;) {
    const ssize_t got = ::read(m_Watch, buffer, sizeof(buffer));
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return changed;  // EAGAIN: nothing more
    changed = true;
  }
}

bool EvdevPadReader::isOpen(const std::string& path) const {
  return std::any_of(m_Pads.begin(), m_Pads.end(),
                     [&path](const std::unique_ptr<EvdevPadDevice>& pad) { return pad && pad->path() == path; });
}

void EvdevPadReader::scanFolder() {
  DIR* folder = opendir(m_Folder.c_str());
  if (!folder) return;
  std::vector<std::string> names;
  while (const dirent* entry = readdir(folder)) {
    if (std::strncmp(entry->d_name, "event", 5) == 0) names.emplace_back(entry->d_name);
  }
  closedir(folder);
  // event2 before event10: pads get their numbers in the order the kernel
  // made their devices.
  std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
    return a.size() != b.size() ? a.size() < b.size() : a < b;
  });
  for (const std::string& name : names) {
    if (connectedCount() == kMaxPads) return;
    const std::string path = m_Folder + "/" + name;
    if (isOpen(path)) continue;
    if (std::unique_ptr<EvdevPadDevice> device = m_Opener(path)) adopt(std::move(device));
  }
}

void EvdevPadReader::refresh() {
  for (std::unique_ptr<EvdevPadDevice>& pad : m_Pads) {
    if (pad && !pad->drain()) pad.reset();  // pulled out
  }
  // After the drain: a pad pulled out and plugged in again between two
  // refreshes may come back under the same name, which must not still
  // count as open.
  if (folderChanged()) scanFolder();
}

bool EvdevPadReader::readPad(int pad, PadState& state) const {
  if (pad < 0 || pad >= kMaxPads || !m_Pads[static_cast<std::size_t>(pad)]) return false;
  state = m_Pads[static_cast<std::size_t>(pad)]->state();
  return true;
}

bool EvdevPadReader::adopt(std::unique_ptr<EvdevPadDevice> device) {
  for (std::unique_ptr<EvdevPadDevice>& pad : m_Pads) {
    if (!pad) {
      pad = std::move(device);
      return true;
    }
  }
  return false;
}

int EvdevPadReader::connectedCount() const {
  return static_cast<int>(std::count_if(m_Pads.begin(), m_Pads.end(),
                                        [](const std::unique_ptr<EvdevPadDevice>& pad) { return pad != nullptr; }));
}

}  // namespace framework::platform
