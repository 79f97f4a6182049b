/*
 * Keeps a listener registered exactly as long as it lives; the owner must outlive it, since
 * destruction calls it.
 */
#include "core/DeviceMessageListener.h"

#include "core/DeviceManager.h"

namespace tesk {

DeviceMessageListener::DeviceMessageListener(DeviceManager* owner)
    : owner_(owner != nullptr ? owner : DeviceManager::getInstance()) {
    owner_->addDeviceMessageListener(this);
}

DeviceMessageListener::~DeviceMessageListener() { owner_->removeDeviceMessageListener(this); }

}  // namespace tesk
