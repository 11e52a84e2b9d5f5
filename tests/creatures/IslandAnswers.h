#pragma once
// The grid's side of the seek's island question (86) for tests without a
// grid: a worker of its own ("GridChunkHelper", as in the game) answers, on
// that thread, with islands the test chooses per position, so the answer
// reaches the seeker from another thread as the grid's does. Answers can be
// held back and released later.
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "framework/Entity.h"
#include "framework/Processing.h"
#include "framework/Worker.h"
#include "framework/messages/catalogue/IslandMessages.h"
#include "world/FakeIsland.h"

namespace creatures_test {

// An island as the grid lists it: an entity that is a chunk island.
class IslandEntity : public framework::Entity, public worldtest::FakeIsland {
 public:
  explicit IslandEntity(int number, bool random = false)
      : framework::Entity(framework::Vector4d(), nullptr), FakeIsland(number, random) {}
};

class IslandAnswers {
 public:
  // Which island holds a position; null: no loaded chunk there.
  using IslandAt = std::function<std::shared_ptr<framework::Entity>(const framework::Vector4d&)>;

  IslandAnswers(framework::Processing& processing, IslandAt islandAt)
      : m_State(std::make_shared<State>()) {
    m_State->islandAt = std::move(islandAt);
    m_Worker->start();
    const std::shared_ptr<State> state = m_State;
    const std::shared_ptr<framework::Worker> worker = m_Worker;
    m_Connection = processing.getDispatcher().connect<grelk::GetIslandAtPositionMessageTwo>(
        [state, worker](const grelk::GetIslandAtPositionMessageTwo& question) {
          std::lock_guard<std::mutex> lock(state->lock);
          ++state->asked;
          if (state->holding) {
            state->held.push_back(question);
            return;
          }
          worker->post([state, question] { answer(*state, question); });
        });
  }
  ~IslandAnswers() {
    m_Connection.disconnect();
    m_Worker->stopAndJoin();
  }
  IslandAnswers(const IslandAnswers&) = delete;
  IslandAnswers& operator=(const IslandAnswers&) = delete;

  // Questions from now on wait until release().
  void hold() {
    std::lock_guard<std::mutex> lock(m_State->lock);
    m_State->holding = true;
  }
  // Answers the held questions on the worker and waits until it has.
  void release() {
    std::vector<grelk::GetIslandAtPositionMessageTwo> held;
    {
      std::lock_guard<std::mutex> lock(m_State->lock);
      m_State->holding = false;
      held.swap(m_State->held);
    }
    const std::shared_ptr<State> state = m_State;
    m_Worker->invokeAndWait([state, held] {
      for (const auto& question : held) answer(*state, question);
    });
  }
  // Everything posted to the answering worker has run.
  void drain() { m_Worker->invokeAndWait([] {}); }
  int asked() const {
    std::lock_guard<std::mutex> lock(m_State->lock);
    return m_State->asked;
  }

 private:
  struct State {
    mutable std::mutex lock;
    IslandAt islandAt;
    bool holding = false;
    int asked = 0;
    std::vector<grelk::GetIslandAtPositionMessageTwo> held;
  };
  static void answer(State& state, const grelk::GetIslandAtPositionMessageTwo& question) {
    grelk::IslandEntityList islands;
    for (const auto& at : {question.getA(), question.getB()})
      if (auto island = state.islandAt(at)) islands.push_back(island);
    question.getReply()(islands);
  }

  std::shared_ptr<State> m_State;
  std::shared_ptr<framework::Worker> m_Worker = std::make_shared<framework::Worker>("GridChunkHelper");
  boost::signals2::connection m_Connection;
};

}  // namespace creatures_test
