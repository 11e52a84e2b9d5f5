#pragma once
// A set of shared pointers kept in a list in ascending pointer order, with no
// element twice. The physics container keeps its moving bodies in one.
#include <algorithm>
#include <list>

namespace grelk {

template <class List>
class ObjectCollection {
 public:
  using value_type = typename List::value_type;

  virtual ~ObjectCollection() = default;

  void add(const value_type& element) {
    auto at = std::find_if(m_Elements.begin(), m_Elements.end(),
                           [&](const value_type& e) { return !(e < element); });
    if (at != m_Elements.end() && !(element < *at)) return;  // already listed
    m_Elements.insert(at, element);
  }
  void remove(const value_type& element) { m_Elements.remove(element); }
  bool contains(const value_type& element) const {
    return std::find(m_Elements.begin(), m_Elements.end(), element) != m_Elements.end();
  }
  std::size_t size() const { return m_Elements.size(); }
  bool empty() const { return m_Elements.empty(); }
  void clear() { m_Elements.clear(); }
  const List& elements() const { return m_Elements; }

 private:
  List m_Elements;
};

}  // namespace grelk
