// Paints every texture of "media/" and every item icon, and writes each in
// the format its name asks for. Run by the build: tarvok_make_textures RUN_FOLDER

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <atomic>
#include <exception>
#include <functional>
#include <future>
#include <iostream>
#include <mutex>
#include <thread>
#include <vector>

#include "game/assets/AssetNames.h"
#include "tools/common/Files.h"
#include "tools/common/ImageWriter.h"
#include "tools/textures/Icons.h"
#include "tools/textures/Recipes.h"

namespace {

struct Job {
  std::string file;  // relative to the run folder
  std::function<tools::Image()> paint;
};

std::vector<Job> collectJobs() {
  namespace a = grelk::assets;
  tools::tex::RecipeMap recipes;
  tools::tex::addNatureRecipes(recipes);
  tools::tex::addBuiltRecipes(recipes);
  tools::tex::addEffectRecipes(recipes);

  std::vector<Job> jobs;
  std::vector<std::string> missing;
  auto want = [&](const std::vector<std::string>& names) {
    for (const std::string& name : names) {
      auto it = recipes.find(name);
      if (it == recipes.end()) missing.push_back(name);
      else jobs.push_back({name, it->second});
    }
  };
  want(a::textureFiles());
  want(a::shaderLayerTextureFiles());

  const auto icons = tools::icons::iconRecipes();
  for (const std::string& name : a::itemIconFiles()) {
    auto it = icons.find(name);
    if (it == icons.end()) missing.push_back(name);
    else jobs.push_back({a::guiFolder + "imagesets/" + name, it->second});
  }
  if (!missing.empty()) {
    std::string list;
    for (const auto& m : missing) list += " \"" + m + "\"";
    throw std::runtime_error("no recipe for:" + list);
  }
  return jobs;
}

}  // namespace

int main(int argc, char** argv) {
  if (!tools::parseArguments(argc, argv)) return 2;
  try {
    const std::vector<Job> jobs = collectJobs();
    // Painting is pure and the engine's image writers keep no shared state
    // (each call makes its own file and encoder), so jobs run in parallel.
    std::atomic<size_t> next{0};
    std::exception_ptr failure;
    std::mutex failureLock;
    auto worker = [&] {
      for (size_t i = next++; i < jobs.size(); i = next++) {
        try {
          const auto t0 = std::chrono::steady_clock::now();
          const tools::Image img = jobs[i].paint();
          // TARVOK_GEN_TIMING=1 lists each picture's painting time (to keep the build fast).
          if (std::getenv("TARVOK_GEN_TIMING"))
            std::cerr << jobs[i].file << " " << std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() << "\n";
          tools::writeImage(img, jobs[i].file);
        } catch (...) {
          std::lock_guard<std::mutex> lock(failureLock);
          if (!failure) failure = std::current_exception();
        }
      }
    };
    const unsigned n = std::max(2u, std::thread::hardware_concurrency());
    std::vector<std::thread> threads;
    for (unsigned t = 0; t < n; ++t) threads.emplace_back(worker);
    for (auto& t : threads) t.join();
    if (failure) std::rethrow_exception(failure);
    std::cout << "textures: " << jobs.size() << " pictures written\n";
  } catch (const std::exception& e) {
    std::cerr << "texture generator failed: " << e.what() << '\n';
    return 1;
  }
  return 0;
}
