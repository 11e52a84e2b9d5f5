#pragma once
// Owns one engine object and remembers the thread that filled it. The thread
// id is informational: the physics container touches its engine objects on
// its own worker only.
#include <thread>
#include <utility>

namespace grelk {

template <class T>
class protected_ptr {
 public:
  protected_ptr() : m_Thread(std::this_thread::get_id()) {}
  protected_ptr(const protected_ptr&) = delete;
  protected_ptr& operator=(const protected_ptr&) = delete;
  virtual ~protected_ptr() { reset(); }

  // Takes ownership of object (deleting what was held before).
  void set(T* object) {
    reset();
    m_Object = object;
    m_Thread = std::this_thread::get_id();
  }
  void reset() {
    delete m_Object;
    m_Object = nullptr;
  }
  T* get() const { return m_Object; }
  T* operator->() const { return m_Object; }
  explicit operator bool() const { return m_Object != nullptr; }
  std::thread::id filledBy() const { return m_Thread; }

 private:
  std::thread::id m_Thread;
  T* m_Object = nullptr;
};

}  // namespace grelk
