#pragma once
// The particle emitters of one owner (an entity, a scene) by name, in name order. Owns its
// emitters: replacing, clearing or destroying the map deletes them.
#include <map>
#include <memory>
#include <string>

#include "resource/MOEmitter.h"

namespace tesk {

class EmitterMap {
public:
    // Takes the emitter under the name; an emitter already there is deleted. Returns it (a null
    // emitter is not stored).
    MOEmitter* set(const std::string& name, std::unique_ptr<MOEmitter> emitter);
    // Null when the name is unknown.
    MOEmitter* get(const std::string& name) const;

    void activateAll();
    void deactivateAll();
    void updateAll();
    void deleteAll();

    size_t size() const { return emitters_.size(); }
    bool empty() const { return emitters_.empty(); }

private:
    std::map<std::string, std::unique_ptr<MOEmitter>> emitters_;
};

}  // namespace tesk
