// What the grid windows draw: every receiver cell in opaque black, an
// item's solid cells in green (red while dragged where it does not fit),
// each with a one-pixel margin, and nothing without a known "BlockImage".
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui/DragDropToolkit.h"

namespace {

using grelk::gui::InventoryItem;
using grelk::gui::InventoryReceiver;

struct DrawnCell {
  CEGUI::Rectf area;
  CEGUI::argb_t colour;
};

// An image that remembers where and in what colour it was drawn.
class RecordingImage : public CEGUI::Image {
 public:
  explicit RecordingImage(const CEGUI::String& name) : m_Name(name) {}
  explicit RecordingImage(const CEGUI::XMLAttributes&) : m_Name("unnamed") {}

  const CEGUI::String& getName() const override { return m_Name; }
  const CEGUI::Sizef& getRenderedSize() const override { return m_Size; }
  const CEGUI::Vector2f& getRenderedOffset() const override { return m_Offset; }
  void render(CEGUI::GeometryBuffer&, const CEGUI::Rectf& area, const CEGUI::Rectf* clip,
              const CEGUI::ColourRect& colours) const override {
    EXPECT_EQ(clip, nullptr);
    EXPECT_TRUE(colours.isMonochromatic());
    drawn.push_back({area, colours.d_top_left.getARGB()});
  }
  void notifyDisplaySizeChanged(const CEGUI::Sizef&) override {}

  mutable std::vector<DrawnCell> drawn;

 private:
  CEGUI::String m_Name;
  CEGUI::Sizef m_Size{1.0f, 1.0f};
  CEGUI::Vector2f m_Offset{0.0f, 0.0f};
};

const CEGUI::String kImageType("DragDropTestRecordingImage");
const CEGUI::String kBlockImage("DragDropTest/Block");

class InventoryCellDrawingTest : public ::testing::Test {
 protected:
  InventoryCellDrawingTest() {
    CEGUI::ImageManager& images = CEGUI::ImageManager::getSingleton();
    if (!images.isImageTypeAvailable(kImageType)) images.addImageType<RecordingImage>(kImageType);
    if (!images.isDefined(kBlockImage)) images.create(kImageType, kBlockImage);
    image = static_cast<RecordingImage*>(&images.get(kBlockImage));
    image->drawn.clear();
  }

  // Draws the window's own geometry afresh and hands back what it drew.
  std::vector<DrawnCell> drawnBy(CEGUI::Window& window) {
    image->drawn.clear();
    window.invalidate();
    window.render();
    return image->drawn;
  }

  guitest::DragDropScreen screen;
  RecordingImage* image = nullptr;
};

TEST_F(InventoryCellDrawingTest, TheReceiverDrawsEveryCellBlackWithAMargin) {
  InventoryReceiver& receiver = screen.addReceiver(100.0f, 100.0f, 3, 2, 40.0f);
  ASSERT_TRUE(receiver.placeItem(screen.makeItem(1, 1), 1, 1));
  receiver.setUserString("BlockImage", kBlockImage);

  const std::vector<DrawnCell> drawn = drawnBy(receiver);
  ASSERT_EQ(drawn.size(), 6u) << "occupied and free cells alike";
  for (std::size_t i = 0; i < drawn.size(); ++i) {
    const float x = static_cast<float>(i % 3);
    const float y = static_cast<float>(i / 3);
    // In the window's own coordinates: the cell less one pixel all round.
    EXPECT_EQ(drawn[i].area, CEGUI::Rectf(x * 40.0f + 1.0f, y * 40.0f + 1.0f, x * 40.0f + 39.0f, y * 40.0f + 39.0f))
        << "cell " << i;
    EXPECT_EQ(drawn[i].colour, 0xFF000000u);
  }
}

TEST_F(InventoryCellDrawingTest, AnItemDrawsOnlyItsSolidCellsInGreen) {
  InventoryReceiver& receiver = screen.addReceiver(100.0f, 100.0f, 4, 1, 50.0f);
  InventoryItem& item = screen.makeItem(3, 1);
  item.setCellSolid(1, 0, false);
  ASSERT_TRUE(receiver.placeItem(item, 0, 0));
  item.setUserString("BlockImage", kBlockImage);

  const std::vector<DrawnCell> drawn = drawnBy(item);
  ASSERT_EQ(drawn.size(), 2u);
  EXPECT_EQ(drawn[0].area, CEGUI::Rectf(1.0f, 1.0f, 49.0f, 49.0f));
  EXPECT_EQ(drawn[1].area, CEGUI::Rectf(101.0f, 1.0f, 149.0f, 49.0f));
  for (const DrawnCell& cell : drawn) EXPECT_EQ(cell.colour, 0xFF00FF00u);
}

TEST_F(InventoryCellDrawingTest, ADraggedItemIsRedOnlyWhereItWouldNotFit) {
  InventoryReceiver& receiver = screen.addReceiver(100.0f, 100.0f, 4, 1);
  InventoryItem& item = screen.makeItem(1, 1);
  ASSERT_TRUE(receiver.placeItem(item, 0, 0));
  ASSERT_TRUE(receiver.placeItem(screen.makeItem(1, 1), 3, 0));
  item.setUserString("BlockImage", kBlockImage);

  screen.drag(CEGUI::Vector2f(150.0f, 150.0f), CEGUI::Vector2f(350.0f, 150.0f), false);
  std::vector<DrawnCell> drawn = drawnBy(item);
  ASSERT_EQ(drawn.size(), 1u);
  EXPECT_EQ(drawn[0].colour, 0xFF00FF00u) << "over a free cell";

  screen.moveTo(CEGUI::Vector2f(350.0f, 400.0f));
  drawn = drawnBy(item);
  ASSERT_EQ(drawn.size(), 1u);
  EXPECT_EQ(drawn[0].colour, 0xFFFF0000u) << "over no receiver";
  screen.release();

  // Back in place and not dragged: green again, whatever the last validity.
  drawn = drawnBy(item);
  ASSERT_EQ(drawn.size(), 1u);
  EXPECT_EQ(drawn[0].colour, 0xFF00FF00u);
}

TEST_F(InventoryCellDrawingTest, WithoutAKnownBlockImageNothingIsDrawn) {
  InventoryReceiver& receiver = screen.addReceiver(100.0f, 100.0f, 2, 1);
  EXPECT_TRUE(drawnBy(receiver).empty()) << "no user string";
  receiver.setUserString("BlockImage", "DragDropTest/NoSuchImage");
  EXPECT_TRUE(drawnBy(receiver).empty()) << "an image nobody made";
}

}  // namespace
