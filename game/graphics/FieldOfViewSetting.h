#pragma once
// The field of view kept in a world's "graphics.dm" (key "FOV", a float in
// radians), read without the window: Graphics goes through here, and so
// can any check of the file on its own.
namespace framework::data {
class DataMap;
}

namespace grelk {

// The stored field of view, or defaultValue when the key is missing or of
// another type (the map says so in a "[warn ] " line). A value that is no
// finite number is damage: it would make the world invisible, and be saved
// back from the camera. It is said in a "[warn ] " line and the default is
// used instead, so the next save writes the default.
double readFieldOfView(const framework::data::DataMap& settings, double defaultValue);

}  // namespace grelk
