#pragma once
// Base of every object a device creates: a reference count (the creator holds the first
// reference; release at zero deletes) and the device it belongs to, which must outlive it.
// The process keeps a count of the objects alive, so that leaks show in tests and benchmarks.
#include <atomic>
#include <cstdint>

namespace tesk::gfx {

class Device;

class Resource {
public:
    explicit Resource(Device* device) : device_(device) { alive().fetch_add(1); }
    virtual ~Resource() { alive().fetch_sub(1); }
    Resource(const Resource&) = delete;
    Resource& operator=(const Resource&) = delete;

    uint32_t addRef() { return refs_.fetch_add(1) + 1; }
    // Returns the references left; the object is deleted when none are.
    uint32_t release() {
        const uint32_t left = refs_.fetch_sub(1) - 1;
        if (left == 0) {
            delete this;
        }
        return left;
    }
    Device* getDevice() const { return device_; }
    // Objects of every device in this process not yet deleted.
    static uint32_t aliveCount() { return alive().load(); }

protected:
    Device* device_;

private:
    static std::atomic<uint32_t>& alive() {
        static std::atomic<uint32_t> count{0};
        return count;
    }

    std::atomic<uint32_t> refs_{1};
};

// Gives up the holder's reference, if it has one, and forgets the object.
template <typename T>
void releaseAndClear(T*& resource) {
    if (resource != nullptr) {
        resource->release();
        resource = nullptr;
    }
}

}  // namespace tesk::gfx
