// Renders every model, texture and item icon of the game into one contact
// sheet, to look over the generated art at a glance:
//   tarvok_gallery [--run RUN_FOLDER] [OUTPUT.png]
// Needs an OpenGL display (under Xvfb: xvfb-run -a -s "-screen 0 1280x720x24").
// Exits with 1 when a file does not load; its tile is then magenta.

#include <fcntl.h>
#include <irrlicht.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <iostream>
#include <string>
#include <thread>

#include "tools/gallery/GalleryLayout.h"
#include "tools/gallery/TileRenderer.h"

namespace {

namespace fs = std::filesystem;
using namespace irr;
using namespace tools::gallery;

struct Options {
  fs::path runFolder = TARVOK_GALLERY_RUN_DIR;
  fs::path output;  // empty: gallery.png in the run folder
};

bool parse(int argc, char** argv, Options& options) {
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--run" && i + 1 < argc) options.runFolder = argv[++i];
    else if (!arg.empty() && arg[0] != '-' && options.output.empty()) options.output = arg;
    else return false;
  }
  // Both paths are taken from the caller's folder; the program then works in the run folder.
  options.runFolder = fs::absolute(options.runFolder);
  options.output = options.output.empty() ? options.runFolder / "gallery.png" : fs::absolute(options.output);
  return true;
}

IrrlichtDevice* openDevice() {
  SIrrlichtCreationParameters p;
  p.DriverType = video::EDT_OPENGL;
  p.WindowSize = core::dimension2du(320, 240);
  p.Bits = 32;
  p.LoggingLevel = ELL_ERROR;
  // A fresh X server now and then refuses the first connection.
  IrrlichtDevice* device = nullptr;
  for (int attempt = 0; attempt < 10 && !device; ++attempt) {
    if (attempt > 0) std::this_thread::sleep_for(std::chrono::milliseconds(200));
    device = createDeviceEx(p);
  }
  return device;
}

// Writes the image beside its final name and renames it over the old sheet
// once it is on disk, so a broken run never leaves half a picture. The
// temporary name keeps the extension: the engine picks its writer by it.
bool writeWhole(video::IVideoDriver* driver, video::IImage* image, const fs::path& path) {
  const fs::path temporary = path.parent_path() / ("." + path.stem().string() + ".part" + path.extension().string());
  bool ok = driver->writeImageToFile(image, temporary.c_str());
  if (ok) {
    const int fd = ::open(temporary.c_str(), O_RDONLY);
    ok = fd >= 0 && ::fsync(fd) == 0;
    if (fd >= 0) ::close(fd);
  }
  std::error_code error;
  if (ok) fs::rename(temporary, path, error);
  if (!ok || error) {
    fs::remove(temporary, error);
    return false;
  }
  return true;
}

int run(IrrlichtDevice* device, const Options& options) {
  device->setWindowCaption(L"Tarvok gallery");
  if (!device->getFileSystem()->changeWorkingDirectoryTo(options.runFolder.c_str())) {
    std::cerr << "gallery: no run folder " << options.runFolder << '\n';
    return 1;
  }
  TileRenderer renderer(device);
  if (!renderer.ready()) {
    std::cerr << "gallery: the OpenGL driver offers no render target textures\n";
    return 1;
  }
  const std::vector<Entry> entries = galleryEntries();
  const SheetSize size = sheetSizeFor(static_cast<int>(entries.size()));
  video::IVideoDriver* driver = device->getVideoDriver();
  video::IImage* sheet = driver->createImage(
      video::ECF_A8R8G8B8, core::dimension2du(static_cast<u32>(size.width), static_cast<u32>(size.height)));
  sheet->fill(video::SColor(labelBackground));

  int failures = 0;
  for (size_t i = 0; i < entries.size(); ++i) {
    if (!renderer.draw(entries[i], sheet, static_cast<int>(i))) {
      std::cerr << "gallery: cannot draw " << entries[i].path << '\n';
      ++failures;
    }
  }
  const bool written = writeWhole(driver, sheet, options.output);
  sheet->drop();
  if (!written) {
    std::cerr << "gallery: cannot write " << options.output << '\n';
    return 1;
  }
  std::cout << "gallery: " << entries.size() << " tiles (" << size.width << " x " << size.height << ") in "
            << options.output.string() << '\n';
  return failures == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!parse(argc, argv, options)) {
    std::cerr << "usage: " << argv[0] << " [--run RUN_FOLDER] [OUTPUT.png]\n";
    return 2;
  }
  IrrlichtDevice* device = openDevice();
  if (!device) {
    std::cerr << "gallery: no OpenGL display; run it under xvfb-run -a -s \"-screen 0 1280x720x24\"\n";
    return 1;
  }
  const int status = run(device, options);
  device->closeDevice();
  device->drop();
  return status;
}
