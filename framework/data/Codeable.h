#pragma once
// The interface of a value that writes itself into a Coder and reads itself
// back in the same order (client lists, chunk data and the like).
namespace framework {

class Coder;

class Codeable {
 public:
  virtual ~Codeable() = default;
  virtual void encode(Coder& coder) const = 0;
  virtual void decode(Coder& coder) = 0;
};

}  // namespace framework
