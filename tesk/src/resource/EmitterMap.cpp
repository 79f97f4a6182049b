/*
 * Keeps emitters under their names and passes activation and update calls on to each of them in
 * turn.
 */
#include "resource/EmitterMap.h"

namespace tesk {

MOEmitter* EmitterMap::set(const std::string& name, std::unique_ptr<MOEmitter> emitter) {
    // Refusing null here leaves an emitter already under the name in place, and lets the loops
    // below call through the stored pointers unchecked.
    if (!emitter) {
        return nullptr;
    }
    std::unique_ptr<MOEmitter>& slot = emitters_[name];
    slot = std::move(emitter);
    return slot.get();
}

MOEmitter* EmitterMap::get(const std::string& name) const {
    const auto found = emitters_.find(name);
    return found == emitters_.end() ? nullptr : found->second.get();
}

void EmitterMap::activateAll() {
    for (auto& [name, emitter] : emitters_) {
        emitter->setActive(true);
    }
}

void EmitterMap::deactivateAll() {
    for (auto& [name, emitter] : emitters_) {
        emitter->setActive(false);
    }
}

void EmitterMap::updateAll() {
    for (auto& [name, emitter] : emitters_) {
        emitter->update();
    }
}

void EmitterMap::deleteAll() {
    emitters_.clear();
}

}  // namespace tesk
