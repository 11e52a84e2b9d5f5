#pragma once
// The host side of the LAN campaign: the game's own host world
// (grelk::NetworkWorld over a real Processing, no window) opened on
// 127.0.0.1 as "OpenLAN" opens it, watched from outside while peers attack.
namespace campaign {

struct HostSettings {
  int port = 0;  // 0: one the system picks (printed)
  // After stdin ends (the peers are done): how long the host may take to
  // drop every record and avatar of the peers that left.
  int settleSeconds = 15;
};

// Prints "port <n>" once listening, then a "rss <kB>" line every second
// until stdin ends, then its figures. Exit code 0 when every peer's record
// and avatar went with its connection.
int runHost(const HostSettings& settings);

}  // namespace campaign
