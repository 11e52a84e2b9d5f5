#pragma once
// Engine-neutral faces of a physics constraint and of a physics object. The
// constraint messages (128 add, 129 remove) carry a Constraint_base; the
// physics container casts it back to the engine's own constraint record.
namespace framework {

class Constraint_base {
 public:
  Constraint_base() = default;
  Constraint_base(const Constraint_base&) = delete;
  Constraint_base& operator=(const Constraint_base&) = delete;
  virtual ~Constraint_base() = default;
};

// Holds the engine's constraint object.
template <class T>
class Constraint {
 public:
  explicit Constraint(T* constraint) : m_Constraint(constraint) {}
  T* get() const { return m_Constraint; }

 protected:
  T* m_Constraint;
};

// Holds the engine object a physics component stands for.
template <class T>
class Shape {
 public:
  explicit Shape(T* object) : m_Body(object) {}
  T* get() const { return m_Body; }

 protected:
  T* m_Body;
};

}  // namespace framework
