#pragma once
// Helpers the field creatures share (moles, shooting targets, butterflies, birds): model
// instances with their animations from the game's content manager, the real-time frame step,
// turning a transform by a fixed rotation, and the id-coloured pick sphere.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/Matrix4f.h"
#include "core/Quaternionf.h"
#include "resource/MOModel.h"

namespace tesk {
class Renderer;
}

namespace vek {

// An instance of the cached model with the animations added (each logged when missing); null,
// logged as a warning naming the caller, when the model is missing or holds nothing.
std::unique_ptr<tesk::MOModel> loadFieldModel(const char* caller, const std::string& model,
                                              const std::vector<std::string>& animations);

// Seconds clock 1 (real time, never paused) gained in the last frame.
float realFrameSeconds();

// The transform with its rotation turned by `turn` first (in the model's own frame); the
// translation stays.
tesk::Matrix4f turnedBy(const tesk::Matrix4f& transform, const tesk::Quaternionf& turn);

// The world transform of the tag: its matrix in the model times the model's transform; the
// identity without a tag. Instances of one model share its tags, which hold the pose of the
// instance updated last: read a tag right after the model's own update, and keep what was read
// for later (picking comes after every entity has drawn).
tesk::Matrix4f tagTransform(const tesk::MOModel& model, tesk::MOTag* tag);

// Puts the model where the named tag of the path model is, turned by (pi/2, 0, -pi/2) as the
// butterflies and birds of a path are. The path's own pose is applied again first, since
// instances of one path share their tags. The tag, or null (the model stays) when it is missing.
tesk::MOTag* followPathTag(tesk::MOModel& model, tesk::MOModel& path, const std::string& tagName);

// Draws the unit sphere at `at`, scaled by size, in the colour 0xFF000000 | pick id (10 x 10
// segments), for the colour picking.
void drawPickSphere(tesk::Renderer& renderer, uint32_t pickId, const tesk::Matrix4f& at, float size);

}  // namespace vek
