#pragma once
// Base of the per-frame queued draw record: its primitive kind, the queue it belongs to and
// its material (its own default one, or one a caller hands over, which it then owns).
#include <cstdint>

#include "graphics/ChunkMaterial.h"

namespace tesk {

class VideoMemory;

class Geometry {
public:
    Geometry(VideoMemory* queue, float highlight) : queue_(queue), ownMaterial_(highlight) {}
    virtual ~Geometry() {
        if (material_ != &ownMaterial_) {
            delete material_;
        }
    }
    Geometry(const Geometry&) = delete;
    Geometry& operator=(const Geometry&) = delete;

    // copy: take a copy now; otherwise data must stay valid until the queue is flushed.
    virtual void setVertexData(const void* data, uint32_t vertexFormat, uint32_t stride, uint32_t count,
                               bool copy) = 0;
    virtual void setIndexData(const void* data, bool indices32, uint32_t count, bool copy) = 0;
    virtual void draw(int32_t kind) = 0;
    virtual void prepare() = 0;

    // The material in use.
    IMaterial* getMaterial() const { return material_; }
    // The chunk's own default material (also the one in use until setMaterial).
    ChunkMaterial& getDefaultMaterial() { return ownMaterial_; }
    // Takes ownership of material (null goes back to the default one).
    void setMaterial(IMaterial* material) {
        if (material_ != &ownMaterial_) {
            delete material_;
        }
        material_ = material != nullptr ? material : &ownMaterial_;
    }

protected:
    int32_t kind_ = 2;
    VideoMemory* queue_;
    ChunkMaterial ownMaterial_;
    IMaterial* material_ = &ownMaterial_;
};

}  // namespace tesk
