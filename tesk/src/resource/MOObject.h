#pragma once
// Something bound to a tag of a model (the particle emitters derive from it): it finds the tag
// by name when made and follows it in its update. The model and its tag are not owned and
// must outlive the object.
#include <string>

namespace tesk {

class MOModel;
class MOTag;

class MOObject {
public:
    // The tag stays null when the model is null or has no tag of that name.
    MOObject(MOModel* model, const std::string& tagName);
    virtual ~MOObject() = default;
    MOObject(const MOObject&) = delete;
    MOObject& operator=(const MOObject&) = delete;

    // Called every frame by the owner; a plain object has nothing to follow.
    virtual void update() {}

    MOTag* getTag() const { return tag_; }
    MOModel* getModel() const { return model_; }

protected:
    MOTag* tag_ = nullptr;
    MOModel* model_ = nullptr;
};

}  // namespace tesk
