#pragma once
// The declarative form of a generated model: parts built from primitives with a palette colour
// and the joint they move with, a skeleton, tags, keyframed skeletal animations and per-vertex
// animations made of part transforms over time. Plain values; the catalogue fills them.
#include <string>
#include <vector>

#include "core/Quaternionf.h"
#include "core/Vector3f.h"

namespace quorlund::models {

using tesk::Vector3f;

enum class Shape { Box, Cylinder, Sphere, Cone, Plane };

struct Part {
    Shape shape = Shape::Box;
    Vector3f size{1, 1, 1};  // full extents along x, y, z before the rotation
    Vector3f position;       // centre in model space
    Vector3f rotation;       // degrees about x, then y, then z
    int colour = 0;          // palette cell
    int joint = -1;          // joint index the part moves with; -1: none
    int segments = 8;        // round shapes: sides around the axis
};

struct Joint {
    std::string name;
    int parent = -1;
    Vector3f position;  // bind position in model space (bind orientations are the identity)
};

struct Tag {
    std::string name;
    Vector3f position;  // model space
    int joint = -1;     // joint index it follows; -1: none
    Vector3f scale{1, 1, 1};  // what a model placed at the tag is scaled by
};

// A further mesh of the model under its own name (shown and hidden apart), in the model's material
// unless it names its own (one that glows alone under the pointer).
struct NamedMesh {
    std::string name;
    std::vector<Part> parts;
    std::string material{};  // empty: the model's
};

// A tag that turns and scales what stands on it (a tree on the side of a ball).
struct TurnedTag {
    std::string name;
    Vector3f position;
    tesk::Quaternionf rotation;
    Vector3f scale{1, 1, 1};
};

// One key of one joint: rotation in degrees (x, y, z) and a move from its bind place. Per-vertex
// animations also scale the keyed part's size (a part grows, appears or vanishes).
struct Key {
    float time = 0.0f;  // seconds
    Vector3f rotation;
    Vector3f offset;
    Vector3f scale{1, 1, 1};  // per-vertex animations only: multiplies the part's size
};

struct JointTrack {
    int joint = 0;
    std::vector<Key> keys;  // in time order
};

struct SkeletalAnimation {
    std::string name;  // the name the game plays
    std::string file;  // below store/models/animation/ (or, starting with "store/", there), with extension
    float duration = 1.0f;
    int frameRate = 24;
    bool cyclic = true;  // keys wrap from the last to the first (a loop)
    std::vector<JointTrack> tracks;
};

// A per-vertex animation: each keyed part moves by rotation and offset about its centre.
struct PartTrack {
    int part = 0;
    std::vector<Key> keys;
};

// A tag riding a curve through the points (Catmull-Rom, evenly in time between from and to, as
// shares of the animation), turned to look along the curve: its -y axis points the way it goes,
// its z axis stays up. turn is applied to the tag before it faces along the curve.
struct TagPath {
    std::string tag;
    std::vector<Vector3f> points;
    float from = 0.0f;
    float to = 1.0f;
    tesk::Quaternionf turn;
};

// One key of a tag track: where the tag stands, which way it faces (degrees about z; 0 faces
// -y, as the characters do), how much it scales what stands on it and whether it is switched on.
// Position, heading and scale run linearly between keys; the enabled flag holds until the next key.
struct TagKey {
    float time = 0.0f;
    Vector3f position;
    float heading = 0.0f;
    float scale = 1.0f;
    bool enabled = true;
};

struct TagTrack {
    std::string tag;
    std::vector<TagKey> keys;  // in time order
};

// A file name ending ".moxva" is written as XML, otherwise binary. A file name starting with
// "store/" is written there rather than below store/models/animation/.
struct PervertexAnimation {
    std::string name;
    std::string file;
    float duration = 1.0f;
    int frameRate = 24;
    bool cyclic = true;
    std::vector<PartTrack> tracks;
    std::vector<TagPath> tagPaths;
    std::vector<TagTrack> tagTracks;
    // Moves every part together about the model origin after the part tracks: a uniform scale
    // (the x of scale), a turn about z only and an offset. Empty: the model stays put.
    std::vector<Key> whole;
};

struct ModelDescription {
    // Below store/models/, with extension (".mox" is written as XML); a name starting with
    // "store/" is written there instead.
    std::string file;
    std::string mesh = "body";
    std::string material;  // empty: the default material, which holds the palette
    std::vector<Joint> joints;
    std::vector<Part> parts;
    std::vector<Tag> tags;
    std::vector<SkeletalAnimation> animations;
    std::vector<PervertexAnimation> morphs;
    std::vector<NamedMesh> extraMeshes;  // after the main mesh, in this order
    std::vector<TurnedTag> turnedTags;    // after the tags
};

}  // namespace quorlund::models
