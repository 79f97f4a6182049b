#pragma once
// How a queued or retained draw applies its look: render states, textures and program are
// set by bind before the draw and taken back by unbind after it. The material of a mesh and
// the queue's own default material implement it.

namespace tesk {

class Renderer;

class IMaterial {
public:
    virtual ~IMaterial() = default;
    virtual void bind(Renderer& renderer) = 0;
    virtual void unbind(Renderer& renderer) = 0;
};

}  // namespace tesk
