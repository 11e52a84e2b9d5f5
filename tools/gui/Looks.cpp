/*
 * Builds the CEGUI skin as text: small functions return Falagard XML fragments, which nest into
 * components, sections, states and finally one widget look per type. The looks refer to atlas
 * pictures by name, and the mapping table ties each look to a CEGUI base widget and a window
 * renderer. That table feeds both the scheme file and the list of widget types offered to callers.
 * The link between pictures, looks and mappings is by string alone, so a misspelt name compiles
 * and shows up only when CEGUI loads or draws the skin.
 */
#include "tools/gui/Looks.h"

#include <sstream>

#include "game/assets/AssetNames.h"
#include "tools/common/Files.h"

namespace tools::gui {

namespace {

const std::string& skin() { return grelk::assets::guiSkin; }
// Gives the "skin/name" form that serves for atlas pictures, window types and looks alike. For
// pictures, the part before the slash must equal the imageset's name attribute.
std::string img(const std::string& name) { return skin() + "/" + name; }

// ---- Falagard building blocks ---------------------------------------------

std::string abs(float v) { return "<AbsoluteDim value=\"" + std::to_string(v) + "\" />"; }
// The result is scale times the widget's own width or height, plus offset pixels: uni(1, -14,
// "Width") is 186 on a widget 200 wide. std::to_string uses the decimal sign of the C locale, so
// these numbers need a locale with a decimal point.
std::string uni(float scale, float offset, const std::string& type) {
  return "<UnifiedDim scale=\"" + std::to_string(scale) + "\" offset=\"" + std::to_string(offset) +
         "\" type=\"" + type + "\" />";
}
std::string dim(const std::string& type, const std::string& value) {
  return "<Dim type=\"" + type + "\">" + value + "</Dim>";
}
// The last two arguments are sizes, not the right and bottom edges. To pin something to the right,
// its left edge is therefore written as full width minus its own width.
std::string area(const std::string& l, const std::string& t, const std::string& w, const std::string& h) {
  return "<Area>" + dim("LeftEdge", l) + dim("TopEdge", t) + dim("Width", w) + dim("Height", h) + "</Area>";
}
// The whole widget inset by `left`, `top`, `right`, `bottom` pixels.
std::string inset(float left, float top, float right, float bottom) {
  // Both margins come off the size because the area starts at the first one. For example, inset(6,
  // 30, 6, 6) on a 200 x 100 widget starts at (6, 30) and measures 188 x 64.
  return area(abs(left), abs(top), uni(1, -(left + right), "Width"), uni(1, -(top + bottom), "Height"));
}
std::string full() { return inset(0, 0, 0, 0); }
// The top part of a widget, `fraction` of its height.
std::string topPart(float fraction, float pad) {
  // The padding shortens the width on both sides but only shifts the height: topPart(0.45, 3) on a
  // 100 x 40 widget starts at (3, 3) and measures 94 x 18.
  return area(abs(pad), abs(pad), uni(1, -2 * pad, "Width"), uni(fraction, 0, "Height"));
}

// Names a property instead of a fixed value, so a widget's colour can change at run time. The
// property must be of type Colour; those of type ColourRect, with one colour per corner, need
// colourRectProp.
std::string colourProp(const std::string& p) { return "<ColourProperty name=\"" + p + "\" />"; }
std::string colourRectProp(const std::string& p) { return "<ColourRectProperty name=\"" + p + "\" />"; }
// Takes eight hex digits with alpha first, and gives the four corners the same value, so there is
// no gradient.
std::string colours(const std::string& argb) {
  return "<Colours topLeft=\"" + argb + "\" topRight=\"" + argb + "\" bottomLeft=\"" + argb +
         "\" bottomRight=\"" + argb + "\" />";
}

// A nine-piece frame from the atlas ("Frame" filled or "Rim" outline).
std::string frame(const std::string& areaXml, const std::string& kind, const std::string& colourXml) {
  std::string s = "<FrameComponent>" + areaXml;
  // Pairs Falagard's component names with the suffixes that nineSlice uses in the atlas. With kind
  // "Frame", the top left corner becomes the picture FrameTL; a new kind needs all nine pieces
  // there.
  const char* parts[][2] = {{"TopLeftCorner", "TL"}, {"TopEdge", "T"},         {"TopRightCorner", "TR"},
                            {"LeftEdge", "L"},       {"RightEdge", "R"},       {"BottomLeftCorner", "BL"},
                            {"BottomEdge", "B"},     {"BottomRightCorner", "BR"}, {"Background", "C"}};
  for (auto& p : parts) s += "<Image component=\"" + std::string(p[0]) + "\" name=\"" + img(kind + p[1]) + "\" />";
  return s + colourXml + "</FrameComponent>";
}
std::string image(const std::string& areaXml, const std::string& name, const std::string& colourXml) {
  return "<ImageryComponent>" + areaXml + "<Image name=\"" + img(name) + "\" />" + colourXml +
         "<VertFormat type=\"Stretched\" /><HorzFormat type=\"Stretched\" /></ImageryComponent>";
}
// The picture is named by a property of the widget, so one look can show a different image in each
// instance. An empty colourXml leaves the picture in its own colours.
std::string imageProp(const std::string& areaXml, const std::string& prop, const std::string& colourXml,
                      const std::string& vert = "Stretched", const std::string& horz = "Stretched") {
  return "<ImageryComponent>" + areaXml + "<ImageProperty name=\"" + prop + "\" />" + colourXml +
         "<VertFormat type=\"" + vert + "\" /><HorzFormat type=\"" + horz + "\" /></ImageryComponent>";
}
std::string text(const std::string& areaXml, const std::string& colourXml, const std::string& horz = "CentreAligned") {
  return "<TextComponent>" + areaXml + colourXml + "<VertFormat type=\"CentreAligned\" /><HorzFormat type=\"" + horz +
         "\" /></TextComponent>";
}
std::string section(const std::string& name, const std::string& body) {
  return "<ImagerySection name=\"" + name + "\">" + body + "</ImagerySection>";
}
// Sections are drawn in list order, later ones on top. An empty list still declares the state,
// which then draws nothing. A colourXml is multiplied into each section's colours: FF8A8A8A dims
// them to about 54 percent (138 / 255) and keeps their alpha.
std::string state(const std::string& name, const std::vector<std::string>& sections,
                  const std::string& colourXml = "") {
  std::string s = "<StateImagery name=\"" + name + "\"><Layer>";
  for (const auto& sec : sections) {
    if (colourXml.empty()) s += "<Section section=\"" + sec + "\" />";
    else s += "<Section section=\"" + sec + "\">" + colourXml + "</Section>";
  }
  return s + "</Layer></StateImagery>";
}
std::string namedArea(const std::string& name, const std::string& areaXml) {
  return "<NamedArea name=\"" + name + "\">" + areaXml + "</NamedArea>";
}
// Sets a property that the widget already has, whether built in or declared by propDef.
std::string prop(const std::string& name, const std::string& value) {
  return "<Property name=\"" + name + "\" value=\"" + value + "\" />";
}
// Declares a new property with its starting value. Because of redrawOnWrite, setting it later
// repaints the widget without any further call.
std::string propDef(const std::string& name, const std::string& initial, const std::string& type) {
  return "<PropertyDefinition name=\"" + name + "\" initialValue=\"" + initial +
         "\" redrawOnWrite=\"true\" type=\"" + type + "\" />";
}
// The type gets the skin prefix, so it must be one of the types in mappings(). Where the suffix
// starts with __auto_, CEGUI's widget class looks the child up by exactly that name, so it cannot
// be chosen freely.
std::string child(const std::string& type, const std::string& name, const std::string& areaXml,
                  const std::string& props = "") {
  return "<Child type=\"" + img(type) + "\" nameSuffix=\"" + name + "\">" + areaXml + props + "</Child>";
}
std::string look(const std::string& name, const std::string& body) {
  return "<WidgetLook name=\"" + img(name) + "\">" + body + "</WidgetLook>\n";
}

// The skin's theme: every look carries the five colours, so any widget can be
// recoloured by setting them (the status bars blink that way).
std::string theme() {
  // The gradient has its own value and does not follow GS_MainThemeColour: recolouring the main
  // fill of a button or progress bar means setting the gradient. Its top and bottom corners are
  // equal, so it runs only from left to right. The shine's alpha of 90 hex (about 0.56) multiplies
  // the Gloss picture's 0.55, which leaves about 0.31 at the brightest row.
  return propDef("GS_DarkerThemeColour", "FF0B3540", "Colour") + propDef("GS_LighterThemeColour", "FF6FD3DE", "Colour") +
         propDef("GS_MainThemeColour", "FF1E6D7B", "Colour") + propDef("GS_ShineColour", "90FFFFFF", "Colour") +
         propDef("GS_MainThemeGradientLeftToRight", "tl:FF1E6D7B tr:FF3FA7B5 bl:FF1E6D7B br:FF3FA7B5", "ColourRect") +
         propDef("NormalTextColour", "FFF2FAFA", "Colour") + propDef("DisabledTextColour", "FF7F9498", "Colour");
}

// A glossy slab: main fill, darker rim, shine on the top half.
std::string glossy(const std::string& areaXml, const std::string& fill, const std::string& rim) {
  // Components are drawn in the order written, so the rim covers the edge of the fill and the
  // shine lies over both.
  return frame(areaXml, "Frame", fill) + frame(areaXml, "Rim", rim) +
         image(topPart(0.45f, 3), "Gloss", colourProp("GS_ShineColour"));
}

std::string scrollbars() {
  // The vertical bar takes the full height, and the horizontal one stops 14 pixels short of the
  // right edge, so the two do not overlap in the corner. The 14 must match the room left in
  // scrolledAreas.
  return child("VerticalScrollbar", "__auto_vscrollbar__",
               area(uni(1, -14, "Width"), abs(0), abs(14), uni(1, 0, "Height"))) +
         child("HorizontalScrollbar", "__auto_hscrollbar__",
               area(abs(0), uni(1, -14, "Height"), uni(1, -14, "Width"), abs(14)));
}

// Four named areas for content that may have scrollbars on the right and at the bottom.
std::string scrolledAreas(const std::string& base, float pad) {
  // The renderer picks the area by suffix, depending on which scrollbars are visible, so the
  // content makes room for them. With pad 6, the bottom margin grows from 6 to 20 when the
  // horizontal bar shows.
  return namedArea(base, inset(pad, pad, pad, pad)) + namedArea(base + "HScroll", inset(pad, pad, pad, pad + 14)) +
         namedArea(base + "VScroll", inset(pad, pad, pad + 14, pad)) +
         namedArea(base + "HVScroll", inset(pad, pad, pad + 14, pad + 14));
}

// Refers to a section called "main", which each look using this must define, even if it is empty.
std::string panelStates() {
  return state("Enabled", {"main"}) + state("Disabled", {"main"}, colours("FF8A8A8A"));
}

// Concatenates the looks in the order of the mapping table. Each look added here also needs a row
// there under the same name, or no window type will use it.
std::string allLooks() {
  std::ostringstream out;
  // These fragments are shared by the lambdas and looks below. rimDark and fillDark hold the same
  // text but play different parts, so one can be changed without the other.
  const std::string fillMain = colourRectProp("GS_MainThemeGradientLeftToRight");
  const std::string rimDark = colourProp("GS_DarkerThemeColour");
  const std::string fillLight = colourProp("GS_LighterThemeColour");
  const std::string fillDark = colourProp("GS_DarkerThemeColour");

  out << look("Label", theme() + section("label", text(full(), colourProp("NormalTextColour"))) +
                           section("disabled", text(full(), colourProp("DisabledTextColour"))) +
                           state("Enabled", {"label"}) + state("Disabled", {"disabled"}));

  // Buttons: normal, hover (lighter), pushed (darker), disabled (grey).
  auto buttonBody = [&](const std::string& extra) {
    // Brings in the theme and the common sections but no states, so each caller chooses what its
    // states show. The pushed face has no shine and swaps dark and light between fill and rim,
    // which makes it look pressed in. The extra text comes after the common sections.
    return theme() + section("normal", glossy(full(), fillMain, rimDark)) +
           section("hover", glossy(full(), fillLight, rimDark)) +
           section("pushed", frame(full(), "Frame", fillDark) + frame(full(), "Rim", fillLight)) +
           section("disabled", frame(full(), "Frame", colours("FF5A6A6E")) + frame(full(), "Rim", colours("FF3A4446"))) +
           section("label", text(inset(6, 2, 6, 2), colourProp("NormalTextColour"))) +
           section("disabledLabel", text(inset(6, 2, 6, 2), colourProp("DisabledTextColour"))) + extra;
  };
  // PushedOff is the state where the button is held but the pointer has left it. It shows the
  // hover face, which tells the user that letting go there will not click.
  out << look("Button", buttonBody("") + state("Normal", {"normal", "label"}) + state("Hover", {"hover", "label"}) +
                            state("Pushed", {"pushed", "label"}) + state("PushedOff", {"hover", "label"}) +
                            state("Disabled", {"disabled", "disabledLabel"}));
  // A small button showing an image (scrollbar arrows, combobox button, close button).
  const std::string iconArea = inset(3, 3, 3, 3);
  // ArrowImage is declared with a default picture, and the parents below replace it through a
  // property on the child. The states draw "arrow" in place of the label, so text set on such a
  // button does not show.
  out << look("ArrowButton", propDef("ArrowImage", img("ArrowDown"), "Image") +
                                 buttonBody(section("arrow", imageProp(iconArea, "ArrowImage", colours("FFF2FAFA")))) +
                                 state("Normal", {"normal", "arrow"}) + state("Hover", {"hover", "arrow"}) +
                                 state("Pushed", {"pushed", "arrow"}) + state("PushedOff", {"hover", "arrow"}) +
                                 state("Disabled", {"disabled", "arrow"}));
  // The slab is inset by one pixel so that it does not touch the sides of the track. Being dragged
  // keeps the hover face, so there is no change of colour on pressing.
  out << look("Thumb", theme() + prop("VertFree", "true") + prop("HorzFree", "true") +
                           section("normal", glossy(inset(1, 1, 1, 1), fillMain, rimDark)) +
                           section("hover", glossy(inset(1, 1, 1, 1), fillLight, rimDark)) +
                           state("Normal", {"normal"}) + state("Hover", {"hover"}) + state("Pushed", {"hover"}) +
                           state("PushedOff", {"normal"}) + state("Disabled", {"normal"}, colours("FF8A8A8A")));
  auto scrollbar = [&](bool vertical) {
    // The track lies between the two 14 pixel buttons, hence the 28. On a vertical bar 200 high,
    // the buttons take 0 to 14 and 186 to 200, and the track is 172 long.
    const std::string track = vertical ? area(abs(0), abs(14), uni(1, 0, "Width"), uni(1, -28, "Height"))
                                       : area(abs(14), abs(0), uni(1, -28, "Width"), uni(1, 0, "Height"));
    const std::string dec = vertical ? area(abs(0), abs(0), uni(1, 0, "Width"), abs(14))
                                     : area(abs(0), abs(0), abs(14), uni(1, 0, "Height"));
    const std::string inc = vertical ? area(abs(0), uni(1, -14, "Height"), uni(1, 0, "Width"), abs(14))
                                     : area(uni(1, -14, "Width"), abs(0), abs(14), uni(1, 0, "Height"));
    // The thumb starts where the track does and has a fixed length of 24.
    const std::string thumb = vertical ? area(abs(0), abs(14), uni(1, 0, "Width"), abs(24))
                                       : area(abs(14), abs(0), abs(24), uni(1, 0, "Height"));
    // Only the vertical look sets VerticalScrollbar, because CEGUI's scrollbar renderer works
    // horizontally unless told otherwise. The track area serves twice: as the named area that
    // limits the thumb and as the shape of the visible groove.
    return theme() + (vertical ? prop("VerticalScrollbar", "true") : "") + namedArea("ThumbTrackArea", track) +
           child("ArrowButton", "__auto_decbtn__", dec, prop("ArrowImage", img(vertical ? "ArrowUp" : "ArrowLeft"))) +
           child("ArrowButton", "__auto_incbtn__", inc, prop("ArrowImage", img(vertical ? "ArrowDown" : "ArrowRight"))) +
           child("Thumb", "__auto_thumb__", thumb, prop(vertical ? "VertFree" : "HorzFree", "true")) +
           section("main", frame(track, "Frame", colours("80102A30"))) + panelStates();
  };
  out << look("VerticalScrollbar", scrollbar(true));
  out << look("HorizontalScrollbar", scrollbar(false));

  // The caption's right margin of 30 keeps long titles clear of the close button. Inside a
  // FrameWindow the bar ends 2 pixels before the window's edge, so the text stops at 32 from that
  // edge, while the button begins at 26.
  out << look("Titlebar", theme() + propDef("CaptionColour", "FFF2FAFA", "Colour") +
                              section("main", glossy(full(), fillMain, rimDark)) +
                              section("caption", text(inset(10, 0, 30, 0), colourProp("CaptionColour"), "LeftAligned")) +
                              state("Active", {"main", "caption"}) + state("Inactive", {"main", "caption"}, colours("FFB0B0B0")) +
                              state("Disabled", {"main", "caption"}, colours("FF808080")));
  {
    // The title bar starts at 2 and is 26 high, so it ends at 28; a top margin of 30 leaves two
    // pixels before the content.
    const std::string withTitle = inset(6, 30, 6, 6), noTitle = inset(6, 6, 6, 6);
    // The cursors live in an imageset of their own, so their names are put together here and not
    // with img(), which would point into the main atlas. Both diagonals share the move cursor, as
    // the set has no diagonal shape.
    std::string body = theme() + prop("NSSizingCursorImage", grelk::assets::guiSkin + "Cursors/MouseNoSoCursor") +
                       prop("EWSizingCursorImage", grelk::assets::guiSkin + "Cursors/MouseEsWeCursor") +
                       prop("NWSESizingCursorImage", grelk::assets::guiSkin + "Cursors/MouseMoveCursor") +
                       prop("NESWSizingCursorImage", grelk::assets::guiSkin + "Cursors/MouseMoveCursor") +
                       namedArea("ClientWithTitleWithFrame", withTitle) + namedArea("ClientWithTitleNoFrame", inset(0, 26, 0, 0)) +
                       namedArea("ClientNoTitleWithFrame", noTitle) + namedArea("ClientNoTitleNoFrame", full()) +
                       child("Titlebar", "__auto_titlebar__", area(abs(2), abs(2), uni(1, -4, "Width"), abs(26))) +
                       child("ArrowButton", "__auto_closebutton__", area(uni(1, -26, "Width"), abs(5), abs(20), abs(20)),
                             prop("ArrowImage", img("CloseX"))) +
                       section("frame", frame(full(), "Frame", colours("E0122E36")) + frame(full(), "Rim", rimDark)) +
                       section("client", frame(full(), "Frame", colours("C0102A30")));
    // CEGUI asks for a state name made of activity, title and frame, such as
    // ActiveWithTitleWithFrame, so three activities times four variants give twelve states. The
    // title makes no difference to what is drawn here, since the title bar is a child that paints
    // itself.
    for (const char* s : {"Active", "Inactive", "Disabled"}) {
      // The comparison needs the std::string, as comparing two char pointers would compare
      // addresses. An empty tint makes state() write the plain form without a colour.
      const std::string tint = std::string(s) == "Disabled" ? colours("FF808080") : "";
      body += state(std::string(s) + "WithTitleWithFrame", {"frame"}, tint) +
              state(std::string(s) + "WithTitleNoFrame", {"client"}, tint) +
              state(std::string(s) + "NoTitleWithFrame", {"frame"}, tint) +
              state(std::string(s) + "NoTitleNoFrame", {"client"}, tint);
    }
    out << look("FrameWindow", body);
  }

  // Static text and image: optional frame and background.
  auto staticBody = [&](const std::string& extra) {
    // Frame and background are separate states because the renderer draws each according to its
    // own switch. Enabled and Disabled are left empty so that nothing is painted when both are
    // off. With a frame the background has rounded corners to fit the rim; without one it is a
    // flat rectangle.
    return theme() + section("frame", frame(full(), "Rim", rimDark)) +
           section("background", frame(full(), "Frame", colours("B00E2C33"))) +
           section("backgroundNoFrame", image(full(), "GenericBrush", colours("B00E2C33"))) + extra +
           state("Enabled", {}) + state("Disabled", {}) + state("EnabledFrame", {"frame"}) +
           state("DisabledFrame", {"frame"}, colours("FF808080")) +
           state("WithFrameEnabledBackground", {"background"}) +
           state("WithFrameDisabledBackground", {"background"}, colours("FF808080")) +
           state("NoFrameEnabledBackground", {"backgroundNoFrame"}) +
           state("NoFrameDisabledBackground", {"backgroundNoFrame"}, colours("FF808080"));
  };
  // With a frame, the text keeps 6 pixels away from the rim; without one it may use the whole
  // widget. Both sets of areas are needed, since FrameEnabled can be switched at run time.
  out << look("StaticText", prop("FrameEnabled", "true") + prop("BackgroundEnabled", "true") +
                                scrolledAreas("WithFrameTextRenderArea", 6) + scrolledAreas("NoFrameTextRenderArea", 0) +
                                scrollbars() + staticBody(""));
  // The image is passed without colours so that it appears as painted. In the framed variant it is
  // inset by 4 pixels to stay inside the rim.
  out << look("StaticImage", prop("FrameEnabled", "true") + prop("BackgroundEnabled", "false") +
                                 staticBody(section("withFrameImage", imageProp(inset(4, 4, 4, 4), "Image", "")) +
                                            section("noFrameImage", imageProp(full(), "Image", ""))) +
                                 state("WithFrameImage", {"withFrameImage"}) + state("NoFrameImage", {"noFrameImage"}));

  // Text entry.
  const std::string editColours = propDef("ReadOnlyBGColour", "FF253F45", "Colour") +
                                  propDef("SelectedTextColour", "FF0B3540", "Colour") +
                                  propDef("ActiveSelectionColour", "FF6FD3DE", "Colour") +
                                  propDef("InactiveSelectionColour", "FF4A7C84", "Colour");
  // Both edit boxes share these sections. The caret is 2 pixels wide, the same as its picture in
  // the atlas, so only its height is stretched. The selection sections fill whatever rectangle the
  // renderer hands them.
  const std::string editSections = section("main", frame(full(), "Frame", colours("F0E9F4F4")) + frame(full(), "Rim", rimDark)) +
                                   section("readOnly", frame(full(), "Frame", colourProp("ReadOnlyBGColour")) + frame(full(), "Rim", rimDark)) +
                                   section("Caret", image(area(abs(0), abs(0), abs(2), uni(1, 0, "Height")), "Caret", colours("FF0B3540"))) +
                                   section("selection", image(full(), "GenericBrush", colourProp("ActiveSelectionColour"))) +
                                   section("inactiveSelection", image(full(), "GenericBrush", colourProp("InactiveSelectionColour")));
  // The theme's NormalTextColour is nearly white and would vanish on this pale field, so it is set
  // to a dark value here. The property must stay after theme(), which declares it.
  out << look("Editbox", theme() + editColours + prop("NormalTextColour", "FF0B1E22") + namedArea("TextArea", inset(6, 3, 6, 3)) +
                             editSections + state("Enabled", {"main"}) + state("ReadOnly", {"readOnly"}) +
                             state("Disabled", {"main"}, colours("FF9A9A9A")) + state("ActiveSelection", {"selection"}) +
                             state("InactiveSelection", {"inactiveSelection"}));
  // Selected lines are painted with the picture named by SelectionBrushImage, so this look needs
  // that property in addition to what the single-line box has. Its text areas also come in the
  // four scrollbar variants.
  out << look("MultiLineEditbox", theme() + editColours + prop("NormalTextColour", "FF0B1E22") +
                                      prop("SelectionBrushImage", img("MultiListSelectionBrush")) +
                                      scrolledAreas("TextArea", 6) + scrollbars() + editSections + state("Enabled", {"main"}) +
                                      state("ReadOnly", {"readOnly"}) + state("Disabled", {"main"}, colours("FF9A9A9A")) +
                                      state("ActiveSelection", {"selection"}) + state("InactiveSelection", {"inactiveSelection"}));

  // Lists.
  const std::string listFrame = section("main", frame(full(), "Frame", colours("D0102A30")) + frame(full(), "Rim", rimDark));
  out << look("Listbox", theme() + scrolledAreas("ItemRenderingArea", 5) + scrollbars() + listFrame + panelStates());
  out << look("ComboDropList", theme() + scrolledAreas("ItemRenderingArea", 4) + scrollbars() + listFrame + panelStates());
  // The widget's height includes its open list: the edit box and button take the top 24 pixels and
  // the list gets the rest, so a combobox 200 high has a list of 176. One of 24 or less has no
  // room for a list. The empty "main" section exists because panelStates() refers to it; the
  // children do the painting.
  out << look("Combobox", theme() +
                              child("Editbox", "__auto_editbox__", area(abs(0), abs(0), uni(1, -24, "Width"), abs(24))) +
                              child("ComboDropList", "__auto_droplist__", area(abs(0), abs(24), uni(1, 0, "Width"), uni(1, -24, "Height"))) +
                              child("ArrowButton", "__auto_button__", area(uni(1, -24, "Width"), abs(0), abs(24), abs(24)),
                                    prop("ArrowImage", img("ArrowDown"))) +
                              section("main", "") + panelStates());
  // The label's right margin of 14 is kept free for the 12 pixel sort arrow, which begins 14
  // before the right edge. SplitterHover adds a 2 pixel strip over the hover face to mark where
  // dragging resizes the column. DragGhost keeps the colours and halves the alpha (80 hex is 128
  // of 255).
  out << look("ListHeaderSegment", theme() + prop("SizingCursorImage", grelk::assets::guiSkin + "Cursors/MouseEsWeCursor") +
                                       prop("MovingCursorImage", grelk::assets::guiSkin + "Cursors/MouseMoveCursor") +
                                       section("main", glossy(full(), fillMain, rimDark)) +
                                       section("hover", glossy(full(), fillLight, rimDark)) +
                                       section("splitter", image(area(uni(1, -2, "Width"), abs(0), abs(2), uni(1, 0, "Height")), "GenericBrush", fillLight)) +
                                       section("label", text(inset(6, 0, 14, 0), colourProp("NormalTextColour"), "LeftAligned")) +
                                       section("up", image(area(uni(1, -14, "Width"), abs(4), abs(12), abs(12)), "ArrowUp", colours("FFF2FAFA"))) +
                                       section("down", image(area(uni(1, -14, "Width"), abs(4), abs(12), abs(12)), "ArrowDown", colours("FFF2FAFA"))) +
                                       state("Normal", {"main", "label"}) + state("Hover", {"hover", "label"}) +
                                       state("SplitterHover", {"hover", "splitter", "label"}) + state("DragGhost", {"main", "label"}, colours("80FFFFFF")) +
                                       state("AscendingSortIcon", {"up"}) + state("DescendingSortIcon", {"down"}) +
                                       state("GhostAscendingSortIcon", {"up"}) + state("GhostDescendingSortIcon", {"down"}) +
                                       state("Disabled", {"main", "label"}, colours("FF808080")));
  // The header creates its segments at run time by this type name, so it must be the full mapped
  // name with the skin prefix.
  out << look("ListHeader", theme() + prop("SegmentWidgetType", img("ListHeaderSegment")) +
                                section("main", image(full(), "GenericBrush", fillDark)) + panelStates());
  // The areas are written out because the top margin differs from the other sides, which
  // scrolledAreas cannot express. The header ends at 3 + 22 = 25 and the rows begin at 26. Where a
  // scrollbar shows, the margin is 5 + 14 = 19.
  out << look("MultiColumnList", theme() +
                                     namedArea("ItemRenderingArea", inset(5, 26, 5, 5)) + namedArea("ItemRenderingAreaHScroll", inset(5, 26, 5, 19)) +
                                     namedArea("ItemRenderingAreaVScroll", inset(5, 26, 19, 5)) + namedArea("ItemRenderingAreaHVScroll", inset(5, 26, 19, 19)) +
                                     child("ListHeader", "__auto_listheader__", area(abs(3), abs(3), uni(1, -6, "Width"), abs(22))) + scrollbars() +
                                     listFrame + panelStates());

  // The progress state is drawn into ProgressArea, so full() in its section means that area, 3
  // pixels inside the bar, and not the whole widget. This keeps the bar's own frame visible around
  // the filled part.
  out << look("ProgressBar", theme() + prop("VerticalProgress", "false") +
                                 namedArea("ProgressArea", inset(3, 3, 3, 3)) +
                                 section("frame", frame(full(), "Frame", fillDark) + frame(full(), "Rim", colourProp("GS_DarkerThemeColour"))) +
                                 section("progress", frame(full(), "Frame", colourRectProp("GS_MainThemeGradientLeftToRight")) +
                                                         image(topPart(0.45f, 1), "Gloss", colourProp("GS_ShineColour")) +
                                                         frame(full(), "Rim", colourProp("GS_LighterThemeColour"))) +
                                 state("Enabled", {"frame"}) + state("Disabled", {"frame"}, colours("FF808080")) +
                                 state("EnabledProgress", {"progress"}) + state("DisabledProgress", {"progress"}, colours("FF808080")));

  {
    // The box is 18 wide and 6 less than the widget in height, so it is square only on a widget 24
    // high; on a taller one it stretches. The label starts at 24, which leaves a gap of 6.
    const std::string box = area(abs(0), abs(3), abs(18), uni(1, -6, "Height"));
    const std::string label = area(abs(24), abs(0), uni(1, -24, "Width"), uni(1, 0, "Height"));
    // A toggle button asks for a second set of states with the prefix Selected, so each state
    // appears with and without the tick. The tick comes after the box in each list, or the box
    // would cover it. When disabled, only the label changes colour.
    out << look("Checkbox", theme() + propDef("HoverTextColour", "FFFFFFFF", "Colour") +
                                propDef("PushedTextColour", "FFFFFFFF", "Colour") +
                                section("box", glossy(box, fillMain, rimDark)) + section("boxHover", glossy(box, fillLight, rimDark)) +
                                section("tick", image(box, "CheckMark", colours("FFFFE08A"))) +
                                section("label", text(label, colourProp("NormalTextColour"), "WordWrapLeftAligned")) +
                                section("disabledLabel", text(label, colourProp("DisabledTextColour"), "WordWrapLeftAligned")) +
                                state("Normal", {"box", "label"}) + state("Hover", {"boxHover", "label"}) +
                                state("Pushed", {"boxHover", "label"}) + state("PushedOff", {"box", "label"}) +
                                state("Disabled", {"box", "disabledLabel"}) + state("SelectedNormal", {"box", "tick", "label"}) +
                                state("SelectedHover", {"boxHover", "tick", "label"}) +
                                state("SelectedPushed", {"boxHover", "tick", "label"}) +
                                state("SelectedPushedOff", {"box", "tick", "label"}) +
                                state("SelectedDisabled", {"box", "tick", "disabledLabel"}));
  }

  // TextArea also tells the tooltip how much margin to add around its text when it sizes itself.
  // The rim is the light colour, which sets the dark box off from the panels beneath.
  out << look("Tooltip", theme() + namedArea("TextArea", inset(6, 4, 6, 4)) +
                             section("main", frame(full(), "Frame", colours("F0102A30")) + frame(full(), "Rim", fillLight)) + panelStates());

  out << look("SimplePanel", theme() + section("main", glossy(full(), colours("C0123840"), rimDark)) + panelStates());
  // The serpent panel: a dark glass backdrop with golden serpents in two corners.
  out << look("SerpentPanel", theme() +
                                  section("main", frame(full(), "Frame", colours("E00B2329")) + frame(full(), "Rim", colours("FFB8862B")) +
                                                      image(area(abs(10), abs(8), abs(96), abs(48)), "SerpentOrnament", "") +
                                                      image(area(uni(1, -106, "Width"), uni(1, -56, "Height"), abs(96), abs(48)),
                                                            "SerpentOrnament", "")) +
                                  panelStates());
  return out.str();
}

// One row of the scheme's mapping: the type without the skin prefix, the CEGUI base widget and the
// window renderer. The pointers refer to string literals, so nothing has to be freed.
struct Mapping {
  const char* type;
  const char* target;
  const char* renderer;
};

// The type is used both as the window type and as the name of its look, so each row must match a
// look() call in allLooks(). The renderer decides which states, named areas and children that look
// has to supply. Several types may share a base: Button and ArrowButton are both push buttons and
// differ only in their look.
const std::vector<Mapping>& mappings() {
  static const std::vector<Mapping> list = {
      {"Label", "DefaultWindow", "Core/Default"},
      {"Button", "CEGUI/PushButton", "Core/Button"},
      {"ArrowButton", "CEGUI/PushButton", "Core/Button"},
      {"Thumb", "CEGUI/Thumb", "Core/Button"},
      {"VerticalScrollbar", "CEGUI/Scrollbar", "Core/Scrollbar"},
      {"HorizontalScrollbar", "CEGUI/Scrollbar", "Core/Scrollbar"},
      {"Titlebar", "CEGUI/Titlebar", "Core/Titlebar"},
      {"FrameWindow", "CEGUI/FrameWindow", "Core/FrameWindow"},
      {"StaticText", "DefaultWindow", "Core/StaticText"},
      {"StaticImage", "DefaultWindow", "Core/StaticImage"},
      {"Editbox", "CEGUI/Editbox", "Core/Editbox"},
      {"MultiLineEditbox", "CEGUI/MultiLineEditbox", "Core/MultiLineEditbox"},
      {"Listbox", "CEGUI/Listbox", "Core/Listbox"},
      {"ComboDropList", "CEGUI/ComboDropList", "Core/Listbox"},
      {"Combobox", "CEGUI/Combobox", "Core/Default"},
      {"ListHeaderSegment", "CEGUI/ListHeaderSegment", "Core/ListHeaderSegment"},
      {"ListHeader", "CEGUI/ListHeader", "Core/ListHeader"},
      {"MultiColumnList", "CEGUI/MultiColumnList", "Core/MultiColumnList"},
      {"ProgressBar", "CEGUI/ProgressBar", "Core/ProgressBar"},
      {"Checkbox", "CEGUI/ToggleButton", "Core/ToggleButton"},
      {"Tooltip", "CEGUI/Tooltip", "Core/Tooltip"},
      {"SimplePanel", "DefaultWindow", "Core/Default"},
      {"SerpentPanel", "DefaultWindow", "Core/Default"},
  };
  return list;
}

}  // namespace

// Returns the names without the skin prefix, in table order. The list is built on the first call
// and lives until the program ends, so callers may keep the reference.
const std::vector<std::string>& skinWidgetTypes() {
  static const std::vector<std::string> list = [] {
    std::vector<std::string> out;
    for (const Mapping& m : mappings()) out.push_back(m.type);
    return out;
  }();
  return list;
}

void writeSkinLooks() {
  // The file's base name must stay the same as the one the scheme lists.
  writeFile(grelk::assets::guiFolder + "looknfeel/" + skin() + ".looknfeel",
            "<?xml version=\"1.0\" ?>\n<Falagard version=\"7\">\n" + allLooks() + "</Falagard>\n");
}

// The scheme is the entry point that CEGUI loads, and it pulls in the imagesets and looks by file
// name. The names carry no folder because CEGUI finds them through its resource groups, so they
// must equal the names under which the atlas and the looks are written.
void writeSkinScheme() {
  std::ostringstream out;
  out << "<?xml version=\"1.0\" ?>\n<GUIScheme version=\"5\" name=\"" << skin() << "\">\n";
  out << "  <Imageset filename=\"" << skin() << ".imageset\" />\n";
  out << "  <Imageset filename=\"" << skin() << "Cursors.imageset\" />\n";
  out << "  <LookNFeel filename=\"" << skin() << ".looknfeel\" />\n";
  out << "  <WindowRendererSet filename=\"CEGUICoreWindowRendererSet\" />\n";
  // Window type and look get the same prefixed name, for example the skin's name followed by
  // /Button in both attributes.
  for (const Mapping& m : mappings())
    out << "  <FalagardMapping windowType=\"" << img(m.type) << "\" targetType=\"" << m.target << "\" renderer=\""
        << m.renderer << "\" lookNFeel=\"" << img(m.type) << "\" />\n";
  out << "</GUIScheme>\n";
  writeFile(grelk::assets::guiFolder + "schemes/" + skin() + ".scheme", out.str());
}

}  // namespace tools::gui
