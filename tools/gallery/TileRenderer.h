#pragma once
// Draws one tile at a time into off-screen render targets of the OpenGL
// driver and copies them onto the sheet. (Reading the window itself does not
// work under Xvfb: the engine's screenshot reads the front buffer, which is
// black there.)

#include <irrlicht.h>

#include <string>

#include "tools/gallery/GalleryLayout.h"

namespace tools::gallery {

class TileRenderer {
 public:
  // device: an OpenGL device whose working folder is the run folder.
  explicit TileRenderer(irr::IrrlichtDevice* device);
  ~TileRenderer();
  TileRenderer(const TileRenderer&) = delete;
  TileRenderer& operator=(const TileRenderer&) = delete;

  // False when the render target could not be made (no frame buffer objects).
  bool ready() const { return m_Picture && m_Label; }

  // Draws the entry into tile `index` of sheet. Returns false (and leaves a
  // magenta tile) when its file does not load or the tile cannot be read back.
  bool draw(const Entry& entry, irr::video::IImage* sheet, int index);

 private:
  bool drawModel(const std::string& path);
  bool drawTexture(const std::string& path);
  void drawLabel(const std::string& text, bool failed);
  bool copyTo(irr::video::ITexture* target, irr::video::IImage* sheet, int left, int top);

  irr::IrrlichtDevice* m_Device;
  irr::video::IVideoDriver* m_Driver;
  irr::scene::ISceneManager* m_Scene;
  irr::gui::IGUIFont* m_Font = nullptr;
  irr::video::ITexture* m_Picture = nullptr;  // the model view or the texture
  irr::video::ITexture* m_Label = nullptr;    // the name strip
};

}  // namespace tools::gallery
