#pragma once
// Where the camera stands so that a model fills its tile: every corner of
// its bounding box shows, with a small margin, seen from the front, a little
// from the right and from above.

#include <irrlicht.h>

namespace tools::gallery {

struct CameraPlacement {
  irr::core::vector3df position;
  irr::core::vector3df target;
  float nearPlane;
  float farPlane;
};

// fieldOfView: the vertical (and, on a square picture, horizontal) view angle in radians.
CameraPlacement frameBox(const irr::core::aabbox3df& box, float fieldOfView);

// The box around every vertex of a mesh (the mesh's own box can be stale
// after a skinned mesh was posed).
irr::core::aabbox3df vertexBounds(irr::scene::IMesh* mesh);

}  // namespace tools::gallery
