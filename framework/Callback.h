#pragma once
// A reply path across threads: the reply function and the worker it must run
// on. The answering side calls the callback with its answer:
//   - no function: nothing happens, the call returns false;
//   - no worker: the function runs at once on the answering thread;
//   - a worker: a copy of the function and a copy of the answer are queued on
//     that worker (always queued, even when answered on that very worker), so
//     the reply never refers to the answering side's objects.
// Instances are named by a function pointer type, e.g.
//   framework::Callback<void (*)(int)>
//   framework::Callback<void (*)(const std::list<std::shared_ptr<Entity>>&)>
#include <boost/function.hpp>
#include <memory>
#include <type_traits>
#include <utility>

#include "framework/Worker.h"

namespace framework {

template <class F>
class Callback;

template <class Arg>
class Callback<void (*)(Arg)> {
 public:
  using Function = boost::function<void(Arg)>;
  // What a queued reply keeps: the answer by value.
  using Value = std::decay_t<Arg>;

  Callback() = default;
  Callback(const Function& function, const std::shared_ptr<Worker>& worker = nullptr)
      : m_Function(function), m_Worker(worker) {}
  Callback(const Callback&) = default;
  Callback& operator=(const Callback&) = default;
  virtual ~Callback() = default;

  bool operator()(Arg answer) const {
    if (!m_Function) return false;
    if (!m_Worker) {
      m_Function(answer);
      return true;
    }
    m_Worker->post([function = m_Function, value = Value(answer)] { function(value); });
    return true;
  }

  bool empty() const { return m_Function.empty(); }
  const Function& getFunction() const { return m_Function; }
  const std::shared_ptr<Worker>& getWorker() const { return m_Worker; }

 private:
  Function m_Function;
  std::shared_ptr<Worker> m_Worker;
};

}  // namespace framework
