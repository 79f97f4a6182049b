/*
 * Tracks the current particle device; destroying an older device leaves a newer one current, since
 * the destructor clears the pointer only when it matches.
 */
#include "graphics/MP_Device.h"

#include "graphics/MP_Atlas.h"
#include "graphics/MP_Manager.h"

namespace tesk {

namespace {
MP_Device* current = nullptr;
}

MP_Device::MP_Device(int width, int height) : width_(width), height_(height) {
    current = this;
}

MP_Device::~MP_Device() {
    if (current == this) {
        current = nullptr;
    }
}

MP_Device* MP_Device::getCurrent() {
    return current;
}

void MP_Device::destroy() {
    MP_Manager::getInstance()->releaseAtlasTextures();
}

}  // namespace tesk
