#pragma once
// A decorative bird (entity kind 8) riding a tag of a path model; it cannot be clicked or
// picked. It starts empty: its creator supplies the model, the path and the tag name. The
// owner deletes it. Main thread only; drawing needs the device manager's renderer.
#include <memory>
#include <string>

#include "model/Entity.h"

namespace tesk {
class MOTag;
}

namespace vek {

class Bird : public Entity {
public:
    Bird() : Entity(kBird) {}
    ~Bird() override;

    // Takes the bird's model and the path (playing the path animation), and the name of the
    // path tag it rides.
    void setPath(std::unique_ptr<tesk::MOModel> model, std::unique_ptr<tesk::MOModel> path,
                 const std::string& tagName);

    // Follows the tag of the path.
    void update() override;
    // The path moves on by a fifteenth of the frame time, the bird by the frame time.
    void draw(bool flag) override;
    // A bird cannot be picked.
    void drawPickShape() override {}
    void collectPickCircles(std::vector<PickCircle>&) override {}

    const std::string& getTagName() const { return tagName_; }
    tesk::MOTag* getTag() const { return tag_; }
    tesk::MOModel* getPath() const { return path_.get(); }

private:
    tesk::MOTag* tag_ = nullptr;
    std::string tagName_;
    std::unique_ptr<tesk::MOModel> path_;
};

}  // namespace vek
