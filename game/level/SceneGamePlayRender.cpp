// The play scene's world visuals around the entities: sky, walkers, village birds and insects,
// trees by season, grass, vane, the car and the plane, tornado, rainbow, light rays, blizzard
// and particles. Every time step is clamped so that a stalled frame does not jump animations.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/FeatureConfig.h"
#include "core/Matrix4f.h"
#include "core/Random.h"
#include "graphics/ChunkMaterial.h"
#include "graphics/Renderer.h"
#include "graphics/Texture.h"
#include "graphics/win32/directx9/DirectXGeometryChunk.h"
#include "level/GameTutorial.h"
#include "level/SceneGamePlay.h"
#include "resource/ContentManager.h"
#include "resource/MOModel.h"
#include "resource/MOTag.h"

namespace vek {

namespace {

// At 0.05 s the cap takes effect below 20 frames per second: a frame of 0.2 s still moves the
// visuals by 0.05 s, so they run slower rather than skip.
constexpr float kMaxStep = 0.05f;
// Compared with a timer fed at dt / 1.5, so the trees' animation is stepped roughly every 0.043 s
// of visual time, not every frame.
constexpr float kTreeStep = 1.0f / 35.0f;
// The grass timer is fed at dt / 2.5, which makes this about 0.0625 s of visual time between two
// steps of the grass.
constexpr float kGrassStep = 0.025f;
constexpr float kRayStep = 1.0f / 45.0f;
constexpr float kCloudHeight = 130.0f;
constexpr float kLeafHeight = -500.0f;
constexpr float kLeafRestart = 3.0f;
// The stretch of the path's own time in which a walker may stop. It is a range because the path's
// time moves in frame-sized steps and would hardly ever equal one exact value.
constexpr float kWalkerPauseStart = 12.8f;
constexpr float kWalkerPauseEnd = 13.0f;
constexpr float kWalkerClickPause = 2.0f;
constexpr float kFarAway = 10000.0f;
// The tutorial marker: a flat square on the field's middle, just above the ground.
constexpr float kMarkerHalf = 50.0f;
constexpr float kMarkerHeight = 5.0f;

// Window-space vertices of the screen effect (position and texture coordinates).
struct OverlayVertex {
    // The layout, kOverlayFormat and the stride sizeof(OverlayVertex) go to setVertexData()
    // together, so a change to one needs the others changed too. The tutorial marker fills the
    // same struct with world coordinates instead of window ones.
    float x, y, z, u, v;
};
constexpr uint32_t kOverlayFormat = 0x102;

// The switch is asked for on each call and not kept here, so the drawing methods hold no copy that
// could go stale.
bool featureOn(const char* name) {
    return tesk::FeatureConfig::getInstance()->isEnabled(name);
}

// Places the model at the tag's matrix, keeping the model's own scale.
void placeAtTag(tesk::MOModel& model, tesk::MOTag& tag) {
    tag.getMatrix(model.transform);
}

// Accepts null so that optional models can be handed in unchecked. The update comes before the
// draw, so the pose shown is that of the current frame.
void advanceAndDraw(tesk::MOModel* model, float dt) {
    if (model != nullptr) {
        model->update(dt);
        model->draw();
    }
}

}  // namespace

// Gives the index into envTrees_, or -1 for a tag that names no tree. For
// "tag_env_tree_autumn_3_x" the prefix is 13 characters long, the text ends at the underscore at
// 19, the digits are "3" and the result is 2.
int32_t SceneGamePlay::envTreeOfTag(const std::string& tagName) {
    static constexpr const char* kPrefix = "tag_env_tree_";
    // With a start position of 0, rfind() can match only at the beginning, so this is a prefix
    // test that does not scan the whole name.
    if (tagName.rfind(kPrefix, 0) != 0) {
        return -1;
    }
    // "tag_env_tree_<text>_<n>[_...]": the word after the text picks the tree.
    const size_t textEnd = tagName.find('_', std::strlen(kPrefix));
    // The second half refuses an empty text, as in "tag_env_tree__3".
    if (textEnd == std::string::npos || textEnd == std::strlen(kPrefix)) {
        return -1;
    }
    // If the name ends right after the underscore, the search finds nothing and the substring
    // below is empty, which the digit check then refuses.
    const size_t numberEnd = tagName.find('_', textEnd + 1);
    const std::string digits = tagName.substr(
        textEnd + 1, numberEnd == std::string::npos ? std::string::npos : numberEnd - textEnd - 1);
    // At most three characters, all of them digits: std::stoi() can then neither throw for bad
    // text nor overflow.
    if (digits.empty() || digits.size() > 3 ||
        !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return -1;
    }
    const int number = std::stoi(digits);
    // Tags count from 1 and the array from 0. Numbers such as 0 or 5 become -1, so a caller that
    // checks for a negative result indexes within four trees.
    return number >= 1 && number <= 4 ? number - 1 : -1;
}

// The result indexes kSeasons in drawScenery(): 0 plain, 1 autumn, 2 winter. Winter is looked for
// first, so a name holding both words counts as winter, and a name with neither takes the plain
// material.
int32_t SceneGamePlay::treeSeasonOfTag(const std::string& tagName) {
    if (tagName.find("winter") != std::string::npos) {
        return 2;
    }
    return tagName.find("autumn") != std::string::npos ? 1 : 0;
}

// The lower bound turns a negative frame time into a standstill, so timers fed from this step
// cannot run backwards.
float SceneGamePlay::visualStep() const {
    return std::clamp(frameTime(), 0.0f, kMaxStep);
}

void SceneGamePlay::drawSky(float dt) {
    tesk::Renderer* r = renderer();
    if (featureOn("GAME_PLAY_CLOUD")) {
        // One divisor per cloud layer, so a further layer needs a further entry. With dt at 0.05
        // the layers advance by 0.005 and about 0.0083, which moves them at different speeds.
        const float rates[2] = {10.0f, 6.0f};
        for (size_t i = 0; i < cloudLayers_.size(); ++i) {
            if (cloudLayers_[i]) {
                cloudLayers_[i]->transform.setIdentity();
                cloudLayers_[i]->transform.setTranslation({0.0f, 0.0f, kCloudHeight});
                advanceAndDraw(cloudLayers_[i].get(), dt / rates[i]);
            }
        }
    }
    // The leaf models are drawn with this cull state off; it is set again after the loop for
    // whatever is drawn next.
    r->setRenderState(kStateCullClockwise, 0);
    // Each leaf is paired with a pointer to its timer so that the loop counts down the members
    // themselves and not copies.
    std::array<std::pair<tesk::MOModel*, float*>, 2> leaves = {
        std::pair{leafFall_.get(), &leafFallTimer_}, std::pair{leafFallBack_.get(), &leafFallBackTimer_}};
    for (auto& [leaf, timer] : leaves) {
        if (leaf == nullptr) {
            continue;
        }
        // While the fall plays, the timer stands still. It counts only once the animation has
        // ended, so the kLeafRestart stored at the last start becomes a gap of 3 s of visual time
        // between two falls.
        if (leaf->isPlaying()) {
            leaf->transform.setTranslation({0.0f, kLeafHeight, 0.0f});
            advanceAndDraw(leaf, dt / 2.0f);
            continue;
        }
        *timer = std::clamp(*timer - dt, 0.0f, 100.0f);
        if (*timer <= 0.0f) {
            *timer = kLeafRestart;
            // Selects the animation, rewinds it and sets it playing. Nothing is drawn in this
            // frame; the branch above picks the leaf up from the next one.
            leaf->SetAnimation("process");
            leaf->resetAnimationFrames();
            leaf->setPlaying(true);
        }
    }
    r->setRenderState(kStateCullClockwise, 1);
}

// Each walker follows a path model, and npcPauses_ holds its state: 0 means walking with the stop
// of this round still ahead, a positive value is the seconds left to stand, and -1 means walking
// on after a stop.
void SceneGamePlay::drawWalkers(float dt) {
    if (levelIndex_ >= 7 && levelIndex_ <= 11) {
        return;
    }
    tesk::Renderer* r = renderer();
    for (size_t i = 0; i < 2; ++i) {
        tesk::MOModel* path = crowdPaths_[i].get();
        if (path == nullptr) {
            continue;
        }
        float& pause = npcPauses_[i];
        // The path moves only while the walker walks, at half speed; during a pause its time
        // stands still and so does the walker's place.
        if (pause == 0.0f || pause == -1.0f) {
            path->update(dt * 0.5f);
        }
        const float t = path->getTime();
        // Needs exactly 0, so the -1 left by a finished pause keeps the walker from stopping again
        // while the path's time is still inside the window. A click earlier in the round also ends
        // in -1 and so uses up this stop.
        if (t >= kWalkerPauseStart && t <= kWalkerPauseEnd && pause == 0.0f) {
            pause = static_cast<float>(tesk::randomInt(3, 5));
        }
        if (pause > 0.0f) {
            pause -= dt;
            if (pause < 0.0f) {
                pause = -1.0f;
            }
        }
        // The path has run out: it starts again, and the state returns to 0 so that the new round
        // has its own stop.
        if (!path->isPlaying()) {
            path->SetAnimation("process");
            path->resetAnimationFrames();
            path->setPlaying(true);
            pause = 0.0f;
        }
        tesk::MOModel* npc = npcs_[i];
        if (npc == nullptr) {
            continue;
        }
        if (!placeWalker(*npc, *path, static_cast<int>(i))) {
            continue;
        }
        const bool walking = pause == 0.0f || pause == -1.0f;
        tesk::MOAnimation* current = npc->getCurrentAnimation();
        if (walking) {
            // The animation is switched only if another one is current. Calling play() in each
            // frame would keep interrupting the walk.
            if (current != npc->getAnimation("walk")) {
                npc->play("walk");
            }
        } else if (current != nullptr && current == npc->getAnimation("walk") &&
                   !idleAnimations_[i].empty()) {
            // Reached only while the walk animation is still current, so one idle animation is
            // drawn at random when a pause begins and then kept. The list was checked for being
            // empty, which keeps the upper bound from falling to -1.
            const int pick = tesk::randomInt(0, static_cast<int>(idleAnimations_[i].size()) - 1);
            npc->play(idleAnimations_[i][static_cast<size_t>(pick)]);
        }
        advanceAndDraw(npc, dt);
        tesk::MOModel* effect = npcClicks_[i].get();
        if (effect != nullptr && effect->isPlaying()) {
            // Copied anew in each frame so that the click effect stays with the walker.
            effect->transform = npc->transform;
            effect->scale = {1.5f, 1.5f, 1.5f};
            r->setRenderState(kStateCullClockwise, 0);
            advanceAndDraw(effect, dt);
        }
    }
}

// Walkers count from 0 and the tags from 1, so walker 0 looks for "tag_npc_1". Returns false if
// the path has no such tag, and drawWalkers() then skips the walker for this frame.
bool SceneGamePlay::placeWalker(tesk::MOModel& npc, const tesk::MOModel& path, int walker) {
    char name[24];
    std::snprintf(name, sizeof(name), "tag_npc_%d", walker + 1);
    tesk::MOTag* tag = path.getTag(name);
    if (tag == nullptr) {
        // Moved far out of the field, so that the model does not keep its last place while it has
        // none on the path.
        npc.transform.setTranslation({kFarAway, kFarAway, kFarAway});
        return false;
    }
    placeAtTag(npc, *tag);
    return true;
}

// Stops a walker for kWalkerClickPause, whatever pause it was in, and restarts its click effect
// from the first frame. The levels refused here are those in which drawWalkers() draws nobody, so
// the two ranges belong together.
void SceneGamePlay::clickWalker(int npc) {
    // The index is tested before npcs_ is read, and the order matters: the array access relies on
    // the tests to its left.
    if (npc < 0 || npc > 1 || (levelIndex_ >= 7 && levelIndex_ <= 11) ||
        npcs_[static_cast<size_t>(npc)] == nullptr) {
        return;
    }
    npcPauses_[static_cast<size_t>(npc)] = kWalkerClickPause;
    if (tesk::MOModel* effect = npcClicks_[static_cast<size_t>(npc)].get()) {
        effect->SetAnimation("process");
        effect->resetAnimationFrames();
        effect->setPlaying(true);
    }
}

// Needs both birds and the sand, or draws none of them. The paths are optional: a bird without one
// is still animated and stays where its transform was last set.
void SceneGamePlay::drawVillageBirds(float dt) {
    if (!eagle_ || !vulture_ || !sand_) {
        return;
    }
    const std::array<std::pair<tesk::MOModel*, tesk::MOModel*>, 2> birds = {
        std::pair{eagle_.get(), eaglePath_.get()}, std::pair{vulture_.get(), vulturePath_.get()}};
    const char* tags[2] = {"tag_eagle", "tag_vulture_bird_2"};
    for (size_t i = 0; i < birds.size(); ++i) {
        auto [bird, path] = birds[i];
        bird->update(dt);
        if (path != nullptr) {
            // The flight path runs at a seventh of the wing animation's speed: a dt of 0.035 moves
            // it by 0.005.
            path->update(dt / 7.0f);
            if (tesk::MOTag* tag = path->getTag(tags[i])) {
                placeAtTag(*bird, *tag);
            }
        }
    }
    sand_->update(dt * 0.25f);
    eagle_->draw();
    vulture_->draw();
    sand_->draw();
}

void SceneGamePlay::drawScenery(float dt) {
    tesk::Renderer* r = renderer();
    if (featureOn("GAME_PLAY_TREE")) {
        // Scaled time is gathered until it passes kTreeStep. With dt at 0.016 each frame adds
        // about 0.0107, so the third frame reaches 0.032 and updates the trees by that whole sum;
        // no time is lost by the waiting.
        treeTimer_ += dt / 1.5f;
        if (treeTimer_ > kTreeStep) {
            for (const auto& tree : envTrees_) {
                if (tree) {
                    tree->update(treeTimer_);
                }
            }
            treeTimer_ = 0.0f;
        }
        tesk::ModelServices services;
        services.content = &content();
        services.renderer = r;
        static constexpr const char* kSeasons[3] = {"env_tree.mom", "env_tree_autumn.mom",
                                                    "env_tree_winter.mom"};
        // Many tags share the few tree models. A model is moved to each of its tags in turn and
        // drawn there, so all its copies show the same pose.
        for (tesk::MOTag* tag : envTreeTags_) {
            const int32_t index = envTreeOfTag(tag->name);
            if (index < 0 || !envTrees_[static_cast<size_t>(index)]) {
                continue;
            }
            tesk::MOModel& tree = *envTrees_[static_cast<size_t>(index)];
            tesk::WrappedMesh* mesh = tree.getWrappedMeshAt(0);
            const char* material = kSeasons[treeSeasonOfTag(tag->name)];
            // The mesh is shared between tags, so its material is compared first and replaced only
            // if this tag's season differs from what the mesh now carries.
            if (mesh != nullptr && mesh->getMaterialFileName() != material) {
                mesh->setMaterial(material, services);
            }
            placeAtTag(tree, *tag);
            tree.draw();
        }
        if (planetTrees_[0]) {
            for (tesk::MOTag* tag : planetTreeTags_) {
                placeAtTag(*planetTrees_[0], *tag);
                planetTrees_[0]->draw();
            }
        }
    }
    if (bugPath_) {
        bugPath_->update(dt / 3.0f);
        for (size_t i = 0; i < bugs_.size(); ++i) {
            if (!bugs_[i] || bugTags_[i] == nullptr) {
                continue;
            }
            const tesk::MOTag& tag = *bugTags_[i];
            // The half turn about X is combined with the tag's rotation alone, at zero
            // translation. The position is set afterwards, so the turn cannot swing the bug away
            // from its tag.
            tesk::Matrix4f turned = tesk::Matrix4f::rotationX(3.14159265f) *
                                    tesk::Matrix4f::fromRotationTranslation(tag.rotation, {});
            turned.setTranslation(tag.position);
            bugs_[i]->transform = turned;
            bugs_[i]->scale = {0.3f, 0.3f, 0.3f};
            advanceAndDraw(bugs_[i].get(), dt);
        }
    }
    if (animatedGrass_ && featureOn("GAME_PLAY_GRASS")) {
        grassTimer_ += dt / 2.5f;
        // Only the animation step is held back; the grass itself is drawn in every frame.
        if (grassTimer_ > kGrassStep) {
            animatedGrass_->update(grassTimer_);
            grassTimer_ = 0.0f;
        }
        animatedGrass_->draw();
    }
    if (vane_ && vaneTag_ != nullptr) {
        r->setRenderState(kStateCullClockwise, 1);
        placeAtTag(*vane_, *vaneTag_);
        advanceAndDraw(vane_.get(), dt / 2.5f);
        r->setRenderState(kStateCullClockwise, 0);
    }
    // Set outside the vane's block so that the cull state is the same afterwards whether or not
    // the level has a vane.
    r->setRenderState(kStateCullClockwise, 1);
    drawTutorialMarker();
}

void SceneGamePlay::drawTutorialMarker() {
    // Where the first grass goes: the field's middle, while the tutorial asks for it.
    const int32_t step = tutorial_->getStep();
    // The step numbers belong to their level: step 5 of level index 0 and step 7 of level index 2.
    if (!tutorial_->isActive() || !((levelIndex_ == 0 && step == 5) || (levelIndex_ == 2 && step == 7))) {
        return;
    }
    tesk::Renderer* r = renderer();
    tesk::Texture* shadow = content().LoadTexture2D("store/textures/shadow.png", true);
    // The chunk is asked for only when the texture is there, so none is taken from the renderer
    // and left undrawn.
    tesk::DirectXGeometryChunk* marker = shadow != nullptr ? r->addChunk() : nullptr;
    if (marker == nullptr) {
        return;
    }
    r->pushMatrix();
    // With an identity world matrix the vertices below are plain world coordinates.
    r->setMatrix(tesk::Renderer::kWorld, tesk::Matrix4f());
    const OverlayVertex vertices[4] = {{-kMarkerHalf, -kMarkerHalf, kMarkerHeight, 0, 0},
                                       {kMarkerHalf, -kMarkerHalf, kMarkerHeight, 1, 0},
                                       {kMarkerHalf, kMarkerHalf, kMarkerHeight, 1, 1},
                                       {-kMarkerHalf, kMarkerHalf, kMarkerHeight, 0, 1}};
    static const uint16_t kIndices[6] = {0, 1, 2, 0, 2, 3};
    marker->setVertexData(vertices, kOverlayFormat, sizeof(OverlayVertex), 4, true);
    marker->setIndexData(kIndices, false, 6, true);
    tesk::ChunkMaterial& material = marker->getDefaultMaterial();
    material.setBlend(true);
    // Without depth test and depth writing the ground cannot hide the marker, and the marker hides
    // nothing drawn later.
    material.setDepth(false, false);
    material.setLighting(false);
    material.setTexturing(true);
    material.setVertexColourMaterial(true);
    material.setColour(0xffffffffu);
    material.setDiffuseTexture(shadow->getHandle(), 1);
    r->setRenderState(kStateCullNone, 1);
    marker->draw(2);
    // Flushed before the old world matrix comes back, so that the marker is not left waiting to be
    // drawn under another one.
    r->flush();
    r->popMatrix();
}

// Puts the car and the plane on their tags and plays the upgrade effect over them. A vehicle
// without a model or tag is skipped, its effect included.
void SceneGamePlay::drawTransports(float dt) {
    tesk::Renderer* r = renderer();
    r->setRenderState(kStateCullClockwise, 1);
    struct Transport {
        tesk::MOModel* model;
        tesk::MOTag* tag;
        tesk::MOModel* effect;
        // Points to the scene's own flag, so the loop reads its current value.
        bool* upgrade;
    };
    // On its way the vehicle follows its trip effect's tag (the farm tags of the trips).
    const Transport transports[2] = {{car_.get(), farmTags_[0], upgradeEffects_[0].get(), &carUpgrade_},
                                     {plane_.get(), farmTags_[1], upgradeEffects_[1].get(), &planeUpgrade_}};
    bool swap = false;
    for (const Transport& t : transports) {
        if (t.model == nullptr || t.tag == nullptr) {
            continue;
        }
        placeAtTag(*t.model, *t.tag);
        t.model->draw();
        if (t.effect != nullptr && t.effect->isPlaying()) {
            t.effect->transform = t.model->transform;
            t.effect->scale = {2.5f, 2.5f, 2.5f};
            advanceAndDraw(t.effect, dt);
            // The exchange waits until the effect is past frame 30, so the old model stays in view
            // for the effect's first part.
            if (t.effect->getFrame() > 30 && *t.upgrade) {
                swap = true;
            }
        }
    }
    // Done after the loop because the array holds raw pointers to the current models, which a
    // reload in between could leave dangling.
    if (swap) {
        loadTransportModels();
    }
}

void SceneGamePlay::drawWeather(float dt) {
    tesk::Renderer* r = renderer();
    r->setRenderState(kStateCullClockwise, 0);
    if (tornado_ && tornadoPath_ && tornadoPath_->isPlaying()) {
        tornado_->update(dt);
        tornadoPath_->update(dt / 3.0f);
        if (tesk::MOTag* tag = tornadoPath_->getTag("tag_tornado")) {
            placeAtTag(*tornado_, *tag);
        }
        tornado_->draw();
    }
    if (rainbow_ && rainbow_->isPlaying()) {
        rainbow_->transform.setIdentity();
        rainbow_->transform.setTranslation({-1500.0f, 800.0f, 0.0f});
        rainbow_->scale = {4.3f, 4.3f, 4.3f};
        // Uses the raw frame time instead of dt; the division by 20 keeps the step small, so even
        // a frame of one second advances it by only 0.05.
        advanceAndDraw(rainbow_.get(), frameTime() / 20.0f);
    }
    if (godrays_) {
        godrays_->transform.setIdentity();
        // The rays have their own, tighter cap of about 0.022 s, so below 45 frames per second
        // they move slower than real time.
        advanceAndDraw(godrays_.get(), std::min(frameTime(), kRayStep));
    }
    if (blizzard_ && lampGlow_) {
        advanceAndDraw(blizzard_.get(), dt * 0.5f);
        advanceAndDraw(lampGlow_.get(), dt * 0.5f);
    }
    if (featureOn("GAME_PLAY_EFFECT")) {
        r->renderParticles();
    }
}

// Only stores the values; drawScreenEffect() paints them later. Alpha must stay within 0 and 1
// because it becomes a colour byte, and a negative size would turn the square inside out.
void SceneGamePlay::setScreenEffect(int32_t state, float alpha, float x, float y, float size) {
    effectState_ = state;
    effectAlpha_ = std::clamp(alpha, 0.0f, 1.0f);
    effectX_ = x;
    effectY_ = y;
    effectSize_ = std::max(size, 0.0f);
}

// Darkens the window around a square and lays the selection texture over the square. State 0 means
// no effect; the other states are told apart only by stepScreenEffect().
void SceneGamePlay::drawScreenEffect() {
    tesk::Renderer* r = renderer();
    if (effectState_ == 0 || r == nullptr) {
        return;
    }
    // Draws that are still waiting go out before the projection changes to window pixels.
    r->flush();
    const float w = static_cast<float>(windowWidth());
    const float h = static_cast<float>(windowHeight());
    r->setOrthoPixel(windowWidth(), windowHeight(), -1.0f, 1.0f);
    r->setRenderState(kStateCullClockwise, 0);
    const float half = effectSize_ * 0.5f;
    const float left = effectX_ - half, right = effectX_ + half, top = effectY_ - half,
                bottom = effectY_ + half;
    // Alpha goes into the top byte and the colour stays black: 0.5 gives 127, so 0x7f000000.
    const uint32_t alpha = static_cast<uint32_t>(effectAlpha_ * 255.0f) << 24;
    if (tesk::DirectXGeometryChunk* frame = r->addChunk()) {
        // The window's corners, then the square's; four bands between them.
        const OverlayVertex vertices[8] = {
            {0, 0, 0, 0, 0},      {w, 0, 0, 1, 0},       {w, h, 0, 1, 1},          {0, h, 0, 0, 1},
            {left, top, 0, 0, 0}, {right, top, 0, 1, 0}, {right, bottom, 0, 1, 1}, {left, bottom, 0, 0, 1}};
        // Two triangles for each band, in the order top, right, bottom, left. The square's inside
        // belongs to none of them and stays undarkened.
        static const uint16_t kIndices[24] = {0, 1, 5, 0, 5, 4, 1, 2, 6, 1, 6, 5,
                                              2, 3, 7, 2, 7, 6, 3, 0, 4, 3, 4, 7};
        frame->setVertexData(vertices, kOverlayFormat, sizeof(OverlayVertex), 8, true);
        frame->setIndexData(kIndices, false, 24, true);
        tesk::ChunkMaterial& material = frame->getDefaultMaterial();
        material.setBlend(true);
        material.setDepth(false, false);
        material.setLighting(false);
        material.setTexturing(false);
        material.setVertexColourMaterial(true);
        material.setColour(alpha);
        frame->draw(2);
        r->flush();
    }
    tesk::DirectXGeometryChunk* square = select_ != nullptr ? r->addChunk() : nullptr;
    if (square != nullptr) {
        const OverlayVertex vertices[4] = {
            {left, top, 0, 0, 0}, {right, top, 0, 1, 0}, {right, bottom, 0, 1, 1}, {left, bottom, 0, 0, 1}};
        static const uint16_t kIndices[6] = {0, 1, 2, 0, 2, 3};
        square->setVertexData(vertices, kOverlayFormat, sizeof(OverlayVertex), 4, true);
        square->setIndexData(kIndices, false, 6, true);
        tesk::ChunkMaterial& material = square->getDefaultMaterial();
        material.setBlend(true);
        material.setDepth(false, false);
        material.setLighting(false);
        material.setTexturing(true);
        material.setVertexColourMaterial(true);
        // White under the same alpha, for example 0x7fffffff, so the texture keeps its own
        // colours.
        material.setColour(alpha | 0x00ffffffu);
        material.setDiffuseTexture(select_->getHandle(), 1);
        square->draw(2);
        r->flush();
    }
}

}  // namespace vek
