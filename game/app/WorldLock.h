#pragma once
// Keeps other copies of the game out of a world while this one has it open.
// The lock is the kernel's lock on a file in the world's folder ("world.lock",
// flock), so a copy that is killed or crashes leaves nothing held: the
// kernel lets go of the lock with the copy's last open file. Two copies in
// the same folder that open the same world would each save over the other
// at exit; the second is refused instead.
#include <memory>
#include <string>

namespace grelk {

class WorldLock {
 public:
  static constexpr const char* kFileName = "world.lock";

  ~WorldLock();
  WorldLock(const WorldLock&) = delete;
  WorldLock& operator=(const WorldLock&) = delete;

  // The lock of the world folder (with or without its final '/'), or null
  // with the reason in `problem`: another copy holds it, or the lock file
  // cannot be made (then the reason says why).
  static std::unique_ptr<WorldLock> take(const std::string& worldFolder, std::string& problem);

  const std::string& folder() const { return m_Folder; }

 private:
  WorldLock(int descriptor, std::string folder) : m_Descriptor(descriptor), m_Folder(std::move(folder)) {}

  int m_Descriptor;
  std::string m_Folder;
};

}  // namespace grelk
