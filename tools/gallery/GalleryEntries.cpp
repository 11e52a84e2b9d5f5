#include <cstddef>

#include "game/assets/AssetNames.h"
#include "tools/gallery/GalleryLayout.h"

namespace tools::gallery {

namespace {

std::string fileName(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

void add(std::vector<Entry>& out, EntryKind kind, const std::vector<std::string>& paths,
         const std::string& folder = "") {
  for (const std::string& p : paths) out.push_back({kind, folder + p, fileName(p)});
}

}  // namespace

std::vector<Entry> galleryEntries() {
  namespace a = grelk::assets;
  std::vector<Entry> out;
  add(out, EntryKind::Model, a::meshFiles());
  add(out, EntryKind::Texture, a::textureFiles());
  add(out, EntryKind::Texture, a::shaderLayerTextureFiles());
  // Icon names are the widget toolkit's image names; the files lie in its image folder.
  add(out, EntryKind::Texture, a::itemIconFiles(), a::guiFolder + "imagesets/");
  return out;
}

}  // namespace tools::gallery
