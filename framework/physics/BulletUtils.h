#pragma once
// The physics world's shared record, made once by the Physics container and
// handed through the body factory to every shape: the dynamics world, the
// process-wide message service and the physics worker (the thread that steps
// the world and the only thread that touches a body). Immutable, so any
// thread may read it.
#include <memory>

class btDiscreteDynamicsWorld;

namespace framework {
class Processing;
class Worker;
}  // namespace framework

namespace framework::bullet {

class BulletUtils {
 public:
  BulletUtils(btDiscreteDynamicsWorld* world, const std::shared_ptr<Processing>& messageService,
              const std::shared_ptr<Worker>& worker)
      : m_World(world), m_MessageService(messageService), m_Worker(worker) {}
  virtual ~BulletUtils() = default;

  // Not owned; only the physics worker may use it, and only while the
  // Physics container that made it lives.
  btDiscreteDynamicsWorld* getWorld() const { return m_World; }
  std::shared_ptr<Processing> getMessageService() const { return m_MessageService; }
  std::shared_ptr<Worker> getWorker() const { return m_Worker; }

 private:
  btDiscreteDynamicsWorld* const m_World;
  const std::shared_ptr<Processing> m_MessageService;
  const std::shared_ptr<Worker> m_Worker;
};

}  // namespace framework::bullet
