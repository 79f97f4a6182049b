#pragma once
// A vertex or index buffer: its bytes live in memory, so it can be created and filled from any
// thread; the OpenGL device uploads what changed when the buffer is next drawn from, on the
// main thread. Locks are guarded by the device lock.
#include <cstdint>
#include <vector>

#include "platform/gfx/Resource.h"
#include "platform/gfx/Types.h"

namespace tesk::gfx {

class Buffer : public Resource {
public:
    Buffer(Device* device, uint32_t size, uint32_t usage, uint32_t pool);
    ~Buffer() override;

    // size 0 means from offset to the end; the range must lie inside the buffer.
    Result lock(uint32_t offset, uint32_t size, void** data, uint32_t flags);
    Result unlock();

    uint32_t getSize() const { return static_cast<uint32_t>(bytes_.size()); }
    uint32_t getUsage() const { return usage_; }
    uint32_t getPool() const { return pool_; }
    const uint8_t* getData() const { return bytes_.data(); }
    bool isLocked() const { return lockCount_ > 0; }
    // Changed since the OpenGL device last uploaded it.
    bool isDirty() const { return dirty_; }

    // Upload bookkeeping of the OpenGL device (main thread, under the device lock).
    uint32_t glName = 0;
    bool takeDirty(uint32_t& begin, uint32_t& end, bool& whole);

private:
    std::vector<uint8_t> bytes_;
    uint32_t usage_;
    uint32_t pool_;
    int lockCount_ = 0;
    uint32_t lockBegin_ = 0;
    uint32_t lockEnd_ = 0;
    bool lockWrites_ = false;
    bool dirty_ = true;
    bool dirtyWhole_ = true;
    uint32_t dirtyBegin_ = 0;
    uint32_t dirtyEnd_ = 0;
};

}  // namespace tesk::gfx
