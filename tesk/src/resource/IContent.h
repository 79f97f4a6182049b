#pragma once
// Base of every object the content manager caches (textures, models, animations, materials,
// sounds, skins, fonts). The manager owns a managed object and releases it with its content
// group; an owner that clears the managed flag keeps the object and the manager only forgets it.
#include <string>

namespace tesk {

class IContent {
public:
    IContent() = default;
    virtual ~IContent() = default;
    IContent(const IContent&) = delete;
    IContent& operator=(const IContent&) = delete;

    bool isManaged() const { return managed_; }
    void setManaged(bool managed) { managed_ = managed; }

    const std::string& getName() const { return name_; }
    void setName(const std::string& name) { name_ = name; }

private:
    bool managed_ = true;
    std::string name_;
};

}  // namespace tesk
