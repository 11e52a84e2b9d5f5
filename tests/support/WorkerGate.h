#pragma once
// Holds a worker busy until opened, so that what another thread posts or
// sends meanwhile is sure to wait in the worker's queue. Made on the test's
// thread: the constructor returns once the worker is inside the gate; the
// gate opens when asked, at the latest when it goes.
#include <gtest/gtest.h>

#include <future>

#include "framework/Worker.h"

namespace testsupport {

class WorkerGate {
 public:
  explicit WorkerGate(framework::Worker& worker) {
    std::shared_future<void> opened = m_Open.get_future().share();
    std::promise<void> entered;
    std::future<void> inside = entered.get_future();
    EXPECT_TRUE(worker.post([opened, &entered] {
      entered.set_value();
      opened.wait();
    }));
    inside.wait();
  }
  ~WorkerGate() { open(); }
  WorkerGate(const WorkerGate&) = delete;
  WorkerGate& operator=(const WorkerGate&) = delete;
  void open() {
    if (m_Opened) return;
    m_Opened = true;
    m_Open.set_value();
  }

 private:
  std::promise<void> m_Open;
  bool m_Opened = false;
};

}  // namespace testsupport
