#pragma once
// The renew points of one island: the positions in the order they came
// (the order they are saved in), and a grid of cells holding them, so that
// the questions the mesher asks for every vertex of a blended triangle look
// only at the cells around the vertex, however many points the island has.
//
// Not locked: the island that owns it guards it with its list lock.
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "framework/math/GrelkVector.h"

namespace grelk {

class RenewPoints {
 public:
  using Vector4d = framework::Vector4d;

  enum class Added { Kept, AlreadyKept, Full, NotAPosition };

  // At most `most` points are kept.
  explicit RenewPoints(std::size_t most) : m_Most(most) {}

  // Appends a position not yet kept (same x, y and z), when it is finite and
  // there is room.
  Added add(const Vector4d& position);
  // Replaces every point with these (a loaded island's, checked by the
  // reader); beyond the most, non-finite and repeated ones are left out.
  void assign(const std::vector<Vector4d>& positions);

  bool contains(const Vector4d& position) const;
  // The blend at a position: 0 when a point lies within the inner squared
  // distance, else the smallest (d² - inner²) / (outer² - inner²) over the
  // points up to the outer squared distance, 1 with none that near.
  double blendAt(double innerSquared, double outerSquared, const Vector4d& position) const;
  // Some point within this squared distance.
  bool anyWithin(double squaredDistance, const Vector4d& position) const;

  const std::vector<Vector4d>& inOrder() const { return m_Points; }
  std::size_t size() const { return m_Points.size(); }
  std::size_t most() const { return m_Most; }

 private:
  struct Cell {
    std::int64_t x, y, z;
    bool operator==(const Cell& other) const { return x == other.x && y == other.y && z == other.z; }
  };
  struct CellHash {
    std::size_t operator()(const Cell& c) const;
  };

  static Cell cellOf(const Vector4d& position);
  // Calls visit(point) for every point in the cells a ball of this radius
  // around the position touches; stops early when visit returns true.
  template <typename Visit>
  bool visitNear(const Vector4d& position, double radius, Visit visit) const;

  std::size_t m_Most;
  std::vector<Vector4d> m_Points;
  std::unordered_map<Cell, std::vector<std::size_t>, CellHash> m_Cells;
};

}  // namespace grelk
