#include "core/DeviceMessageListener.h"

#include "core/DeviceManager.h"

namespace tesk {

DeviceMessageListener::DeviceMessageListener() { DeviceManager::getInstance()->addDeviceMessageListener(this); }

DeviceMessageListener::~DeviceMessageListener() { DeviceManager::getInstance()->removeDeviceMessageListener(this); }

}  // namespace tesk
