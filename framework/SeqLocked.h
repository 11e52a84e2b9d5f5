#pragma once
// A small value (a vector, a quaternion) that one thread writes whole and any
// thread reads whole, without a mutex: readers retry while a write is under
// way, writers exclude each other. Reads cost a few plain loads, which keeps
// per-entity position checks in the frame loop cheap.
//
// Every word of the value is an atomic, so readers and writers never race;
// release stores and acquire loads order the words against the sequence
// number (no fences, which ThreadSanitizer cannot follow).
#include <atomic>
#include <cstdint>
#include <cstring>
#include <thread>
#include <type_traits>

namespace framework {

template <class T>
class SeqLocked {
  static_assert(std::is_trivially_copyable<T>::value, "copied word by word");
  static_assert(sizeof(T) % sizeof(std::uint64_t) == 0, "whole 64-bit words");
  static constexpr std::size_t kWords = sizeof(T) / sizeof(std::uint64_t);

 public:
  explicit SeqLocked(const T& value = T()) {
    std::uint64_t words[kWords];
    std::memcpy(words, &value, sizeof(T));
    for (std::size_t i = 0; i < kWords; ++i) m_Words[i].store(words[i], std::memory_order_relaxed);
  }
  SeqLocked(const SeqLocked&) = delete;
  SeqLocked& operator=(const SeqLocked&) = delete;

  T load() const {
    std::uint64_t words[kWords];
    for (;;) {
      const std::uint32_t before = m_Sequence.load(std::memory_order_acquire);
      if (before & 1u) {
        std::this_thread::yield();
        continue;
      }
      for (std::size_t i = 0; i < kWords; ++i) words[i] = m_Words[i].load(std::memory_order_acquire);
      if (m_Sequence.load(std::memory_order_relaxed) == before) break;
    }
    T value;
    std::memcpy(&value, words, sizeof(T));
    return value;
  }

  void store(const T& value) {
    std::uint64_t words[kWords];
    std::memcpy(words, &value, sizeof(T));
    std::uint32_t sequence = m_Sequence.load(std::memory_order_relaxed);
    for (;;) {
      if (!(sequence & 1u) &&
          m_Sequence.compare_exchange_weak(sequence, sequence + 1, std::memory_order_acquire,
                                           std::memory_order_relaxed)) {
        break;
      }
      std::this_thread::yield();
      sequence = m_Sequence.load(std::memory_order_relaxed);
    }
    for (std::size_t i = 0; i < kWords; ++i) m_Words[i].store(words[i], std::memory_order_release);
    m_Sequence.store(sequence + 2, std::memory_order_release);
  }

 private:
  std::atomic<std::uint32_t> m_Sequence{0};
  std::atomic<std::uint64_t> m_Words[kWords];
};

}  // namespace framework
