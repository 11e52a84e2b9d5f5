#pragma once
// Every thread of the game by its role, named once. The game code and the
// logs call one thread by several names: the render thread, the World
// thread and the physics thread are all the World's worker, "World", since
// Graphics and Physics are containers that run on the World's worker. The
// table below is the one list of the threads, their names and what runs
// on each; a worker made for a role carries that role's name.
//
// A worker's thread knows its role: currentThreadRole() answers on any
// thread (ThreadRole::None on the main thread and on workers of no role,
// such as those a test makes by another name).
#include <array>
#include <string_view>

namespace framework {

enum class ThreadRole : unsigned char {
  None,
  World,
  ProcessingWorker,
  GridChunkHelper,
  Keys,
  SoundWorker,
  GraphicsScreenShotworker,
  ExtraGraphicsThread,
  SendLogWorker,
  // The LAN game's threads: named here already so that its workers take
  // these names when they arrive.
  NetworkWorld,
  TcpServerWorker,
  TcpClientWorker,
  NetworkWorldClient,
  NetworkWorldClientOnReadWorker,
  UDPSendWorker,
  UdpReceiveThread,
};

struct ThreadRoleInfo {
  ThreadRole role;
  std::string_view threadName;
  std::string_view work;
};

inline constexpr std::array<ThreadRoleInfo, 15> kThreadRoles{{
    {ThreadRole::World, "World",
     "the World's stages and tick; Graphics (the render thread: every engine call, scene-node and widget "
     "change) and Physics (the physics thread: the step, bodies, constraints, ray answers)"},
    {ThreadRole::ProcessingWorker, "ProcessingWorker",
     "entity frames (Entity::process), queued additions, removals and spatial queries"},
    {ThreadRole::GridChunkHelper, "GridChunkHelper", "chunk loading, generation, meshing and edits; the chunk map"},
    {ThreadRole::Keys, "Keys", "key and mouse messages delivered to the player"},
    {ThreadRole::SoundWorker, "SoundWorker", "every audio call"},
    {ThreadRole::GraphicsScreenShotworker, "GraphicsScreenShotworker", "writing screenshot files"},
    {ThreadRole::ExtraGraphicsThread, "ExtraGraphicsThread", "held by Graphics, never started"},
    {ThreadRole::SendLogWorker, "SendLogWorker", "statistics and feedback uploads"},
    {ThreadRole::NetworkWorld, "NetworkWorld", "the LAN host's timers"},
    {ThreadRole::TcpServerWorker, "TcpServerWorker", "the TCP server's and its connections' completions"},
    {ThreadRole::TcpClientWorker, "TcpClientWorker", "the TCP client's completions"},
    {ThreadRole::NetworkWorldClient, "NetworkWorldClient", "the LAN client's position reports"},
    {ThreadRole::NetworkWorldClientOnReadWorker, "NetworkWorldClientOnReadWorker",
     "the LAN client's received packets, in arrival order"},
    {ThreadRole::UDPSendWorker, "UDPSendWorker", "UDP send completions"},
    {ThreadRole::UdpReceiveThread, "UdpReceiveThread", "UDP receive completions"},
}};

// The names the game's code gives the World's worker, for checks that say
// which of its jobs they guard.
inline constexpr ThreadRole kRenderThread = ThreadRole::World;
inline constexpr ThreadRole kPhysicsThread = ThreadRole::World;

// The role's thread name; "" for ThreadRole::None.
std::string_view threadNameOf(ThreadRole role);
// The role whose thread carries this name; None when no role does.
ThreadRole roleNamed(std::string_view threadName);

// The role of the worker running on the calling thread.
ThreadRole currentThreadRole();
// True on the thread of a worker made for the role (the World's worker for
// the render, World and physics thread alike).
inline bool isOnThreadOf(ThreadRole role) { return role != ThreadRole::None && currentThreadRole() == role; }

// Set by a worker's thread for itself when it starts; nothing else sets it.
void setCurrentThreadRole(ThreadRole role);

}  // namespace framework
