#pragma once
// A vertex layout described by element codes (0 position, 1 normal, 2 colour, 3 tangent,
// 4 binormal, 5 blend weights, 6 blend indices, 7-14 two-float and 15-22 four-float texture
// coordinates), built once into a device declaration and bound before each draw using it.
// Element codes are stored in model data: do not renumber.
#include <cstdint>
#include <vector>

namespace tesk {

class VertexFormat {
public:
    virtual ~VertexFormat() = default;
    virtual void addElement(int32_t code) { elements_.push_back(code); }
    virtual void bind() = 0;
    // False when the device could not make the declaration.
    virtual bool build() = 0;
    const std::vector<int32_t>& getElements() const { return elements_; }

protected:
    std::vector<int32_t> elements_;
};

}  // namespace tesk
