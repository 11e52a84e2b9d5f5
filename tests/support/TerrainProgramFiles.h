#pragma once

#include <fstream>
#include <string>

namespace testsupport {

// Writes a terrain program of a test's own, "shaders/<name>.frag" from
// `fragment` and "shaders/<name>.vert" as a copy of the game's terrain
// vertex program, into the run folder (the current folder), where the
// shader factory builds programs from. Says whether both were written.
inline bool writeTerrainProgram(const std::string& name, const char* fragment) {
  std::ofstream fragmentFile("shaders/" + name + ".frag", std::ios::binary);
  fragmentFile << fragment;
  std::ifstream gameVertex("shaders/shader_terrain.vert", std::ios::binary);
  std::ofstream vertexFile("shaders/" + name + ".vert", std::ios::binary);
  if (gameVertex) vertexFile << gameVertex.rdbuf();
  return gameVertex && fragmentFile && vertexFile;
}

}  // namespace testsupport
