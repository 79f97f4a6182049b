#pragma once
// The empty first base of the renderer; it carries no data and no operations.

namespace tesk {

class SceneGraph {};

}  // namespace tesk
