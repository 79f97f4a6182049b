#pragma once
// A named set of lights that a scene fills and hands to the renderer (which keeps only a
// pointer). Names compare as bytes; at most nine lights are held.
#include <map>
#include <string>

#include "graphics/Light.h"

namespace tesk {

class Lights {
public:
    // Once this many are held a new light is refused.
    static constexpr size_t kMaxLights = 9;

    virtual ~Lights() = default;
    // Refused with an error line when the set is full; a name already held keeps its record.
    virtual void AddLight(const std::string& name, const Light& light);
    // Null when no light of that name is held.
    virtual Light* getLight(const std::string& name);

    int countEnabled() const;
    int count() const { return static_cast<int>(lights_.size()); }
    // The first light in name order, or null for an empty set.
    const Light* first() const { return lights_.empty() ? nullptr : &lights_.begin()->second; }

private:
    std::map<std::string, Light> lights_;
};

}  // namespace tesk
