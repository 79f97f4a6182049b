#pragma once
// A full-screen book the in-level menu opens over the paused level: the animal book, the
// achievements book and the collections screen. The menu borrows it, draws it and hands it the
// pointer while its status is current; the book reports when it has closed itself.
#include <cstdint>

namespace vek {

class IGameBook {
public:
    virtual ~IGameBook() = default;
    virtual void load() = 0;
    virtual void show(bool shown) = 0;
    virtual void draw() = 0;
    // True while the book or one of its sub-screens is open.
    virtual bool isOpen() const = 0;
    virtual void onPointerMove(int32_t x, int32_t y) = 0;
    virtual void onPointerUp(int32_t x, int32_t y, int32_t button) = 0;
    virtual void onPointerDown(int32_t x, int32_t y, int32_t button) = 0;
};

}  // namespace vek
