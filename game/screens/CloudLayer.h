#pragma once
// The ring of clouds around the hub's planet: owns its clouds and draws them blended, farthest
// first by last frame's depths. Main thread only.
#include <memory>
#include <vector>

#include "screens/Cloud.h"

namespace tesk {
class Renderer;
class Texture;
}  // namespace tesk

namespace vek {

class CloudLayer {
public:
    void add(std::unique_ptr<Cloud> cloud) { clouds_.push_back(std::move(cloud)); }
    bool empty() const { return clouds_.empty(); }
    const std::vector<std::unique_ptr<Cloud>>& getClouds() const { return clouds_; }
    // The hub's ring: fills shapes from the nine shape files (an unreadable one stays empty) and
    // adds 32 clouds in three rows that pick from them; nothing when the layer holds clouds.
    // shapes must outlive the layer; renderer null gives clouds that are never drawn.
    void loadRing(std::vector<CloudShape>& shapes, tesk::Renderer* renderer, tesk::Texture* texture);
    // Sorts, then draws every cloud; leaves alpha test and vertex colours off, depth write on.
    void draw(tesk::Renderer& renderer, float frameTime);
    // Farthest first by the first part's depth; clouds without parts go last.
    static void sort(std::vector<std::unique_ptr<Cloud>>& clouds);

private:
    std::vector<std::unique_ptr<Cloud>> clouds_;
};

}  // namespace vek
