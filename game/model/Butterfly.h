#pragma once
// A decorative butterfly (entity kind 7) riding a tag of the butterfly path, flapping as it
// goes; a click makes it die. Nothing in the game creates one; the owner deletes it. Main thread
// only; drawing needs the device manager's renderer.
#include <memory>
#include <string>

#include "model/Entity.h"

namespace tesk {
class MOTag;
}

namespace vek {

class Butterfly : public Entity {
public:
    // number: the butterfly model and the path tag (1..4 have models; 1..5 have tags).
    explicit Butterfly(int number);
    ~Butterfly() override;

    // Follows the tag of the path.
    void update() override;
    // The path moves on by a fifteenth of the frame time, the butterfly by the frame time.
    void draw(bool flag) override;
    void click() override { Die(); }
    void drawPickShape() override;
    void collectPickCircles(std::vector<PickCircle>& out) override;

    const std::string& getTagName() const { return tagName_; }
    tesk::MOModel* getPath() const { return path_.get(); }
    tesk::MOTag* getTag() const { return tag_; }

private:
    tesk::MOTag* tag_ = nullptr;
    std::string tagName_;
    std::unique_ptr<tesk::MOModel> path_;
};

}  // namespace vek
