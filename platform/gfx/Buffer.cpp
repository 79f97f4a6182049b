/*
 * Keeps a buffer's bytes in memory and gathers the written parts into one dirty range. Each lock
 * widens the locked range, the last unlock merges it into the dirty range, and takeDirty hands
 * that over and clears it. A new buffer starts out wholly dirty.
 */
#include "platform/gfx/Buffer.h"

#include <algorithm>
#include <mutex>

#include "platform/gfx/Device.h"

namespace tesk::gfx {

Buffer::Buffer(Device* device, uint32_t size, uint32_t usage, uint32_t pool)
    : Resource(device), bytes_(size), usage_(usage), pool_(pool) {}

Buffer::~Buffer() {
    if (glName != 0) {
        device_->retireGlObject(Device::GlObject::Buffer, glName);
    }
}

Result Buffer::lock(uint32_t offset, uint32_t size, void** data, uint32_t flags) {
    std::lock_guard<std::recursive_mutex> guard(device_->getLock());
    if (data == nullptr || offset > bytes_.size()) {
        return Err::InvalidCall;
    }
    const uint32_t total = getSize();
    const uint32_t length = size == 0 ? total - offset : size;
    // Comparing with the space left avoids a sum of offset and length that could wrap.
    if (length > total - offset) {
        return Err::InvalidCall;
    }
    const bool writes = (flags & Lock::ReadOnly) == 0;
    if (lockCount_ == 0) {
        lockBegin_ = offset;
        lockEnd_ = offset + length;
        lockWrites_ = writes;
    } else {
        // Nested locks share one enclosing range: 0 to 16 and 64 to 80 become 0 to 80.
        lockBegin_ = std::min(lockBegin_, offset);
        lockEnd_ = std::max(lockEnd_, offset + length);
        lockWrites_ = lockWrites_ || writes;
    }
    ++lockCount_;
    *data = bytes_.data() + offset;
    return Err::Ok;
}

Result Buffer::unlock() {
    std::lock_guard<std::recursive_mutex> guard(device_->getLock());
    if (lockCount_ == 0) {
        return Err::InvalidCall;
    }
    // Only the last unlock publishes, and read-only or empty locks leave nothing to upload.
    if (--lockCount_ > 0 || !lockWrites_ || lockBegin_ == lockEnd_) {
        return Err::Ok;
    }
    if (!dirty_) {
        dirty_ = true;
        dirtyWhole_ = false;
        dirtyBegin_ = lockBegin_;
        dirtyEnd_ = lockEnd_;
    } else if (!dirtyWhole_) {
        dirtyBegin_ = std::min(dirtyBegin_, lockBegin_);
        dirtyEnd_ = std::max(dirtyEnd_, lockEnd_);
    }
    if (dirtyBegin_ == 0 && dirtyEnd_ == getSize()) {
        dirtyWhole_ = true;
    }
    return Err::Ok;
}

// When whole is true, ignore begin and end: for a new buffer both are still 0.
bool Buffer::takeDirty(uint32_t& begin, uint32_t& end, bool& whole) {
    if (!dirty_) {
        return false;
    }
    begin = dirtyBegin_;
    end = dirtyEnd_;
    whole = dirtyWhole_;
    dirty_ = false;
    dirtyWhole_ = false;
    return true;
}

}  // namespace tesk::gfx
