#pragma once
// The processing's AI manager: shared objects kept for as long as the
// processing lives and released with it. Nothing in the game fills or reads
// it yet; it is the place where the thinking parts of creatures would be kept
// alive beside the entities they steer.
//
// Threads: any; the list has its own small lock.
#include <cstddef>
#include <memory>
#include <mutex>
#include <vector>

namespace framework {

class AIManager {
 public:
  AIManager() = default;
  virtual ~AIManager() = default;
  AIManager(const AIManager&) = delete;
  AIManager& operator=(const AIManager&) = delete;

  void keep(std::shared_ptr<void> member) {
    std::lock_guard<std::mutex> lock(m_Lock);
    m_Members.push_back(std::move(member));
  }
  std::size_t size() const {
    std::lock_guard<std::mutex> lock(m_Lock);
    return m_Members.size();
  }

 private:
  mutable std::mutex m_Lock;
  std::vector<std::shared_ptr<void>> m_Members;
};

}  // namespace framework
