#pragma once
// A full-screen book the in-level menu opens over the paused level: the animal book, the
// achievements book and the collections screen (its showcase). The menu owns it, loads it with
// its own layouts, draws it and hands it the pointer while its status is current; the book
// closes itself on its own buttons and says so through isShown.
#include <cstdint>

namespace vek {

class IGameBook {
public:
    virtual ~IGameBook() = default;
    virtual void load() = 0;
    virtual void show(bool shown) = 0;
    virtual void draw() = 0;
    // True while the book or one of its sub-screens is open.
    virtual bool isShown() const = 0;
    // Each returns whether the book's controls took the pointer.
    virtual bool onPointerMove(int32_t x, int32_t y) = 0;
    virtual bool onPointerUp(int32_t x, int32_t y, int32_t button) = 0;
    virtual bool onPointerDown(int32_t x, int32_t y, int32_t button) = 0;
};

}  // namespace vek
