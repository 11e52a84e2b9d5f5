#pragma once
// An image for tests of what windows draw: it draws nothing, but every
// draw adds its image name, area and colour to one list, in order.
#include <CEGUI/CEGUI.h>

#include <string>
#include <vector>

namespace guitest {

struct RecordedDraw {
  std::string image;
  CEGUI::Rectf area;
  CEGUI::argb_t colour;  // the top-left corner's
  bool clipped;
  bool monochrome;
};

inline std::vector<RecordedDraw>& recordedDraws() {
  static std::vector<RecordedDraw> draws;
  return draws;
}

class RecordingImage : public CEGUI::Image {
 public:
  static constexpr const char* kType = "TestRecordingImage";

  explicit RecordingImage(const CEGUI::String& name) : m_Name(name) {}
  explicit RecordingImage(const CEGUI::XMLAttributes&) : m_Name("unnamed") {}

  // Makes an image of this kind under the name, once per test program.
  static void ensure(const CEGUI::String& name) {
    CEGUI::ImageManager& images = CEGUI::ImageManager::getSingleton();
    if (!images.isImageTypeAvailable(kType)) images.addImageType<RecordingImage>(kType);
    if (!images.isDefined(name)) images.create(kType, name);
  }

  const CEGUI::String& getName() const override { return m_Name; }
  const CEGUI::Sizef& getRenderedSize() const override { return m_Size; }
  const CEGUI::Vector2f& getRenderedOffset() const override { return m_Offset; }
  void render(CEGUI::GeometryBuffer&, const CEGUI::Rectf& area, const CEGUI::Rectf* clip,
              const CEGUI::ColourRect& colours) const override {
    recordedDraws().push_back(
        {m_Name.c_str(), area, colours.d_top_left.getARGB(), clip != nullptr, colours.isMonochromatic()});
  }
  void notifyDisplaySizeChanged(const CEGUI::Sizef&) override {}

 private:
  CEGUI::String m_Name;
  CEGUI::Sizef m_Size{10.0f, 10.0f};
  CEGUI::Vector2f m_Offset{0.0f, 0.0f};
};

// What the window draws when asked to draw itself afresh.
inline std::vector<RecordedDraw> drawnBy(CEGUI::Window& window) {
  recordedDraws().clear();
  window.invalidate();
  window.render();
  return recordedDraws();
}

}  // namespace guitest
