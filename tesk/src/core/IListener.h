#pragma once
// An object that receives device events through its operations: pointer events and the
// application events (init, draw; close is never raised). Keys and resizes reach only plain
// functions. A listener keeps its owner device manager and the ids of its registrations;
// without an owner it registers nothing. Destroying it removes its registrations.
// Main thread only.
#include <cstdint>

namespace tesk {

class DeviceManager;

class IListener {
public:
    IListener() = default;
    virtual ~IListener();
    IListener(const IListener&) = delete;
    IListener& operator=(const IListener&) = delete;

    // Defaults log "Virtual method reached. Missing definition" and do nothing else.
    virtual void onPointerMove(int32_t x, int32_t y);
    virtual void onPointerUp(int32_t x, int32_t y, int32_t button);
    virtual void onPointerDown(int32_t x, int32_t y, int32_t button);
    // Never called by the device manager; screens call them on their scenes.
    virtual void onKeyUp(uint16_t keyCode);
    virtual void onKeyDown(uint16_t keyCode);
    virtual void onApplicationInit();
    virtual void onApplicationDraw();
    virtual void onApplicationClose();
    // Removes every registration with the old owner, then keeps the new one.
    virtual void attach(DeviceManager* owner);

    // PointerUp, PointerDown and PointerMove, in this order, each at the back.
    void registerPointerEvents();
    // ApplicationInit and ApplicationClose at the back.
    void registerApplicationEvents();
    void registerDraw(bool atFront);
    // Removes every kept registration and forgets the ids; the owner stays.
    void unregisterAll();

    DeviceManager* getOwner() const { return owner_; }

protected:
    DeviceManager* owner_ = nullptr;
    int32_t pointerMoveId_ = 0;
    int32_t pointerUpId_ = 0;
    int32_t pointerDownId_ = 0;
    int32_t applicationInitId_ = 0;
    int32_t applicationCloseId_ = 0;
    int32_t applicationDrawId_ = 0;
};

}  // namespace tesk
