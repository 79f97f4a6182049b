/*
 * Keeps a listener's registrations with its device manager and supplies fallback handlers that
 * only log. The register functions store the id each registration returns, and unregisterAll hands
 * those ids back. An id of 0 means not registered, and ids are set only while there is an owner.
 * The owner is held as a plain pointer and used again on destruction, so it must outlive the
 * listener or be detached first with attach(nullptr).
 */
#include "core/IListener.h"

#include "core/DeviceEvent.h"
#include "core/DeviceManager.h"
#include "core/Log.h"

namespace tesk {

IListener::~IListener() { unregisterAll(); }

// Reached when a class registers for pointer events without overriding this. registerPointerEvents
// subscribes to all three kinds, so such a class needs all three handlers.
void IListener::onPointerMove(int32_t x, int32_t y) {
    Log::error("IListener::onPointerMove() Virtual method reached. Missing definition\n");
}

void IListener::onPointerUp(int32_t x, int32_t y, int32_t button) {
    Log::error("IListener::onPointerUp() Virtual method reached. Missing definition\n");
}

void IListener::onPointerDown(int32_t x, int32_t y, int32_t button) {
    Log::error("IListener::onPointerDown() Virtual method reached. Missing definition\n");
}

void IListener::onKeyUp(uint16_t keyCode) {
    Log::error("IListener::onKeyUp() Virtual method reached. Missing definition\n");
}

void IListener::onKeyDown(uint16_t keyCode) {
    Log::error("IListener::onKeyDown() Virtual method reached. Missing definition\n");
}

void IListener::onApplicationInit() {
    Log::error("IListener::onApplicationInit() Virtual method reached. Missing definition\n");
}

void IListener::onApplicationDraw() {
    Log::error("IListener::onApplicationDraw() Virtual method reached. Missing definition\n");
}

void IListener::onApplicationClose() {
    Log::error("IListener::onApplicationClose() Virtual method reached. Missing definition\n");
}

// The ids belong to the old owner, so they are given back before owner_ changes. Nothing is
// registered with the new owner until the register functions are called again.
void IListener::attach(DeviceManager* owner) {
    unregisterAll();
    owner_ = owner;
}

void IListener::registerPointerEvents() {
    if (owner_ == nullptr) {
        return;
    }
    pointerUpId_ = owner_->registerListener(this, kDeviceEventPointerUp, false);
    pointerDownId_ = owner_->registerListener(this, kDeviceEventPointerDown, false);
    pointerMoveId_ = owner_->registerListener(this, kDeviceEventPointerMove, false);
}

void IListener::registerApplicationEvents() {
    if (owner_ == nullptr) {
        return;
    }
    applicationInitId_ = owner_->registerListener(this, kDeviceEventApplicationInit, false);
    applicationCloseId_ = owner_->registerListener(this, kDeviceEventApplicationClose, false);
}

void IListener::registerDraw(bool atFront) {
    if (owner_ == nullptr) {
        return;
    }
    applicationDrawId_ = owner_->registerListener(this, kDeviceEventApplicationDraw, atFront);
}

void IListener::unregisterAll() {
    if (owner_ == nullptr) {
        return;
    }
    // Each id is zeroed once handed back, so a repeated call, such as the destructor's after an
    // explicit one, unregisters nothing twice.
    for (int32_t* id : {&pointerMoveId_, &pointerUpId_, &pointerDownId_, &applicationInitId_, &applicationCloseId_,
                        &applicationDrawId_}) {
        if (*id != 0) {
            owner_->unregisterCallback(*id);
        }
        *id = 0;
    }
}

}  // namespace tesk
