#pragma once
// A function that another module (or a test) puts in place of a default:
// set from the main thread while the program is put together, read from
// the handlers' threads. The call itself runs on the reader's copy, with no
// lock held.
#include <mutex>
#include <utility>

namespace grelk {

template <class Function>
class ReplaceableHook {
 public:
  // Returns the function that was set before.
  Function exchange(Function function) {
    std::lock_guard<std::mutex> lock(m_Lock);
    std::swap(m_Function, function);
    return function;
  }
  Function get() const {
    std::lock_guard<std::mutex> lock(m_Lock);
    return m_Function;
  }

 private:
  mutable std::mutex m_Lock;
  Function m_Function;
};

// A component that lives in a module built on this one, plugged in by the
// program entry: the maker makes it for an entity (given as its shared
// pointer) and the hook adds it. Until a maker is set, nothing is made.
template <class Maker>
class MakerHook {
 public:
  // Returns the maker set before; an empty one makes nothing again.
  Maker set(Maker maker) { return m_Maker.exchange(std::move(maker)); }
  Maker get() const { return m_Maker.get(); }
  // Adds to the entity what the maker makes of it and the arguments; nothing
  // without a maker, or when it makes nothing.
  template <class Entity, class... Args>
  void addIfMade(Entity& entity, Args&&... args) const {
    const Maker maker = get();
    if (!maker) return;
    if (auto made = maker(entity.getSelf(), std::forward<Args>(args)...)) entity.addComponent(made);
  }

 private:
  ReplaceableHook<Maker> m_Maker;
};

}  // namespace grelk
