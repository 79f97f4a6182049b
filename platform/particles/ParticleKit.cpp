/*
 * Simulates particle emitters on the CPU and hands their particles out as camera-facing quads.
 * Libraries are parsed into files that can be browsed by folder; loadEmitter turns a named
 * definition into an instance, and later calls name it by its handle. After restart, each update
 * ages and moves the particles, then emits new ones. For drawing, call setViewMatrix, then
 * prepareDraw, then nextQuad until it returns false. The caller learns which textures to place in
 * its atlas from nextAtlasChange, and the indices there match those in a Portion.
 */
#include "platform/particles/ParticleKit.h"

#include <algorithm>
#include <cmath>

#include "core/Log.h"

namespace tesk::particles {

namespace {

constexpr float kPi = 3.14159265358979f;
// A fixed seed makes each restart draw the same random sequence, so an effect played with the same
// steps looks the same.
constexpr uint32_t kSeed = 0x5eed1234u;

// Expects a unit quaternion with w last, which setDirection ensures by normalizing. The temporary
// t is 2 (q x v). With q = (0, 0, 0.7071, 0.7071) and v = (1, 0, 0), t is (0, 1.4142, 0) and the
// result is (0, 1, 0), a quarter turn about z.
void rotate(const float q[4], const float v[3], float out[3]) {
    // v + 2w (q x v) + 2 q x (q x v)
    const float tx = 2.0f * (q[1] * v[2] - q[2] * v[1]);
    const float ty = 2.0f * (q[2] * v[0] - q[0] * v[2]);
    const float tz = 2.0f * (q[0] * v[1] - q[1] * v[0]);
    out[0] = v[0] + q[3] * tx + (q[1] * tz - q[2] * ty);
    out[1] = v[1] + q[3] * ty + (q[2] * tx - q[0] * tz);
    out[2] = v[2] + q[3] * tz + (q[0] * ty - q[1] * tx);
}

float lerp(float a, float b, float t) {
    return a + (b - a) * t;
}

// Blends each 8-bit channel by itself, since blending the packed number would carry between
// channels. Halfway from 0xff000000 to 0x00ffffff each channel is 127.5, rounded to 128, which
// gives 0x80808080.
uint32_t lerpColor(uint32_t a, uint32_t b, float t) {
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const float ca = static_cast<float>((a >> shift) & 0xffu);
        const float cb = static_cast<float>((b >> shift) & 0xffu);
        const auto c = static_cast<uint32_t>(std::lround(std::clamp(lerp(ca, cb, t), 0.0f, 255.0f)));
        out |= c << shift;
    }
    return out;
}

}  // namespace

ParticleKit::ParticleKit() = default;
ParticleKit::~ParticleKit() = default;

// Call this before opening libraries: a texture met earlier gets its index but no queued change,
// and changes already queued are dropped here.
void ParticleKit::initialize(float) {
    atlasHandling_ = true;
    atlasChanges_.clear();
}

// Returns a handle for the new file, or 0 when the library cannot be parsed; nothing is stored in
// that case.
int ParticleKit::openFromMemory(const char* data, size_t size, const std::string& name) {
    auto file = std::make_unique<File>();
    if (!file->library.parse(data, size)) {
        Log::error("ParticleKit::openFromMemory() Particle library '%s' refused: %s\n", name,
                   file->library.fault());
        return 0;
    }
    // The path holds pointers into the library. The File lives on the heap, so moving its
    // unique_ptr into files_ below leaves them valid.
    file->path.push_back(&file->library.root());
    for (const std::string& texture : file->library.textures()) {
        // A texture named by several libraries keeps its first index and is announced once.
        if (atlasIndex_.count(texture) != 0) {
            continue;
        }
        const int index = static_cast<int>(atlasIndex_.size());
        // The size is read before the insertion, so indices run 0, 1, 2 and so on without gaps.
        atlasIndex_[texture] = index;
        if (atlasHandling_) {
            AtlasChange change;
            change.kind = 0;
            change.index = index;
            change.file = texture;
            atlasChanges_.push_back(change);
        }
    }
    const int handle = nextFile_++;
    files_[handle] = std::move(file);
    return handle;
}

int ParticleKit::closeFile(int file) {
    // Just the file entry goes; emitter instances and atlas indices are left in place.
    return files_.erase(file) != 0 ? kSuccess : kFailure;
}

void ParticleKit::closeAllFiles() {
    files_.clear();
}

// Moves by one step: an empty path goes to the root, ".." to the parent, and anything else must be
// the exact name of a direct subfolder. A failed call leaves both folder and cursor as they were.
int ParticleKit::setCurrentFolder(int handle, const std::string& path) {
    const auto it = files_.find(handle);
    if (it == files_.end()) {
        return kFailure;
    }
    File& file = *it->second;
    if (path.empty()) {
        file.path.resize(1);
    } else if (path == "..") {
        // The root must stay on the path, because entryAt reads its last element. Going up from
        // the root therefore succeeds without moving.
        if (file.path.size() > 1) {
            file.path.pop_back();
        }
    } else {
        const ParticleLibrary::Folder* current = file.path.back();
        const auto sub = std::find_if(current->folders.begin(), current->folders.end(),
                                      [&](const ParticleLibrary::Folder& f) { return f.name == path; });
        if (sub == current->folders.end()) {
            return kFailure;
        }
        file.path.push_back(&*sub);
    }
    // The cursor counts entries of the current folder, so it means nothing after a move.
    file.cursor = 0;
    return kSuccess;
}

// Numbers the emitters first and the subfolders after them. With 3 emitters and 2 folders, index 3
// is the first folder and index 5 is past the end.
bool ParticleKit::entryAt(File& file, size_t index, Entry& out) const {
    const ParticleLibrary::Folder& folder = *file.path.back();
    if (index < folder.emitters.size()) {
        out = Entry{folder.emitters[index]->name, true};
        return true;
    }
    index -= folder.emitters.size();
    if (index < folder.folders.size()) {
        out = Entry{folder.folders[index].name, false};
        return true;
    }
    return false;
}

bool ParticleKit::findFirst(int handle, Entry& out) {
    const auto it = files_.find(handle);
    if (it == files_.end()) {
        return false;
    }
    it->second->cursor = 0;
    return entryAt(*it->second, 0, out);
}

bool ParticleKit::findNext(int handle, Entry& out) {
    const auto it = files_.find(handle);
    if (it == files_.end()) {
        return false;
    }
    // The cursor moves before the lookup because findFirst has already returned the entry it
    // stands on.
    return entryAt(*it->second, ++it->second->cursor, out);
}

// Hands out changes oldest first and removes them, so call it until it returns false.
bool ParticleKit::nextAtlasChange(AtlasChange& out) {
    if (atlasChanges_.empty()) {
        return false;
    }
    out = atlasChanges_.front();
    atlasChanges_.pop_front();
    return true;
}

// Handle n lives in slot n - 1, which leaves 0 free to mean failure. An unloaded slot holds a null
// pointer and gives the same answer as a handle out of range.
ParticleKit::Instance* ParticleKit::find(int handle) {
    return handle >= 1 && static_cast<size_t>(handle) <= instances_.size() ? instances_[handle - 1].get() : nullptr;
}

const ParticleKit::Instance* ParticleKit::find(int handle) const {
    return handle >= 1 && static_cast<size_t>(handle) <= instances_.size() ? instances_[handle - 1].get() : nullptr;
}

int ParticleKit::store(std::unique_ptr<Instance> instance) {
    // spawn stops at maxParticles, so with this room reserved the vector does not have to grow
    // while the effect plays.
    instance->particles.reserve(static_cast<size_t>(instance->definition->maxParticles));
    for (size_t i = 0; i < instances_.size(); ++i) {
        // The first empty slot is reused, so a handle that was unloaded can later name a different
        // emitter.
        if (!instances_[i]) {
            instances_[i] = std::move(instance);
            return static_cast<int>(i + 1);
        }
    }
    instances_.push_back(std::move(instance));
    return static_cast<int>(instances_.size());
}

int ParticleKit::loadEmitter(int file, const std::string& name) {
    const auto it = files_.find(file);
    if (it == files_.end()) {
        return 0;
    }
    auto definition = it->second->library.find(name);
    if (!definition) {
        return 0;
    }
    auto instance = std::make_unique<Instance>();
    // emplace keeps an existing entry, so emitters loaded under the same name share one kind
    // number, even from different files.
    instance->kind = kinds_.emplace(name, static_cast<int>(kinds_.size())).first->second;
    instance->definition = std::move(definition);
    return store(std::move(instance));
}

// Copies the definition and the caller's settings. Particles, emission clock and running state are
// not copied, so the copy does not continue where the source stands.
int ParticleKit::duplicate(int handle) {
    const Instance* source = find(handle);
    if (source == nullptr) {
        return 0;
    }
    auto instance = std::make_unique<Instance>();
    instance->definition = source->definition;
    instance->kind = source->kind;
    instance->interpolation = source->interpolation;
    instance->loopMode = source->loopMode;
    instance->positionMode = source->positionMode;
    instance->directionMode = source->directionMode;
    std::copy_n(source->position, 3, instance->position);
    std::copy_n(source->direction, 4, instance->direction);
    instance->scale = source->scale;
    return store(std::move(instance));
}

int ParticleKit::unload(int handle) {
    if (find(handle) == nullptr) {
        return kFailure;
    }
    instances_[handle - 1].reset();
    // Trims empty slots from the end only, as moving live instances would change their handles.
    // With slot 2 already empty, unloading handle 3 shrinks three slots to one.
    while (!instances_.empty() && !instances_.back()) {
        instances_.pop_back();
    }
    return kSuccess;
}

std::string ParticleKit::name(int handle) const {
    const Instance* e = find(handle);
    return e != nullptr ? e->definition->name : std::string();
}

int ParticleKit::kindId(int handle) const {
    const Instance* e = find(handle);
    return e != nullptr ? e->kind : -1;
}

int ParticleKit::toStartState(int handle, float) {
    return restart(handle);
}

// Adds up to count particles, each with a random direction inside the cone, speed, starting point
// and life. Once maxParticles is reached, the rest are dropped, not put off to a later step.
void ParticleKit::spawn(Instance& e, int count) {
    const EmitterDefinition& d = *e.definition;
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    float axis[3];
    rotate(e.direction, d.direction, axis);
    // A basis around the axis for the cone.
    const float helper[3] = {std::fabs(axis[0]) < 0.9f ? 1.0f : 0.0f, std::fabs(axis[0]) < 0.9f ? 0.0f : 1.0f, 0.0f};
    // The helper is the x axis unless the cone axis lies close to it, in which case it is y; a
    // nearly parallel helper would make this cross product vanish and the division below fail. For
    // axis (1, 0, 0) the basis is b1 = (0, 0, 1) and b2 = (0, -1, 0).
    float b1[3] = {axis[1] * helper[2] - axis[2] * helper[1], axis[2] * helper[0] - axis[0] * helper[2],
                   axis[0] * helper[1] - axis[1] * helper[0]};
    const float l1 = std::sqrt(b1[0] * b1[0] + b1[1] * b1[1] + b1[2] * b1[2]);
    for (float& c : b1) {
        c /= l1;
    }
    const float b2[3] = {axis[1] * b1[2] - axis[2] * b1[1], axis[2] * b1[0] - axis[0] * b1[2],
                         axis[0] * b1[1] - axis[1] * b1[0]};
    const float cosCone = std::cos(d.cone * kPi / 180.0f);
    for (int n = 0; n < count && e.particles.size() < static_cast<size_t>(d.maxParticles); ++n) {
        Particle p{};
        // Drawing the cosine evenly, not the angle, spreads directions evenly over the cap of the
        // sphere; even angles would crowd the axis. The cone is measured from the axis: at 90
        // degrees, a draw of 0.5 gives a cosine of 0.5, or 60 degrees.
        const float cosTheta = lerp(1.0f, cosCone, unit(e.random));
        // Rounding can push the difference slightly below zero, and its square root would then be
        // NaN.
        const float sinTheta = std::sqrt(std::max(0.0f, 1.0f - cosTheta * cosTheta));
        const float phi = 2.0f * kPi * unit(e.random);
        const float speed = lerp(d.speed[0], d.speed[1], unit(e.random)) * e.scale;
        float offset[3] = {0.0f, 0.0f, 0.0f};
        if (d.radius > 0.0f) {
            // Uniform in the sphere by rejection.
            float len2 = 2.0f;
            // len2 starts at 2 to force a first draw. A point in the cube falls inside the sphere
            // with a chance of about 52 percent, so the loop soon ends.
            while (len2 > 1.0f) {
                for (float& c : offset) {
                    c = unit(e.random) * 2.0f - 1.0f;
                }
                len2 = offset[0] * offset[0] + offset[1] * offset[1] + offset[2] * offset[2];
            }
        }
        for (int i = 0; i < 3; ++i) {
            const float dir =
                axis[i] * cosTheta + (b1[i] * std::cos(phi) + b2[i] * std::sin(phi)) * sinTheta;
            p.velocity[i] = dir * speed;
            // The emitter's position is added once, at birth, so moving the emitter later leaves
            // its live particles where they are.
            p.position[i] = e.position[i] + offset[i] * d.radius * e.scale;
        }
        p.life = lerp(d.life[0], d.life[1], unit(e.random));
        e.particles.push_back(p);
    }
}

// Advances one emitter by stepMs milliseconds and returns true when it has nothing more to do: the
// handle is unknown, it is not running, or emission is over and the last particle has died.
bool ParticleKit::update(int handle, double stepMs) {
    Instance* found = find(handle);
    if (found == nullptr) {
        return true;
    }
    Instance& e = *found;
    const EmitterDefinition& d = *e.definition;
    // A negative step counts as zero, so time does not run backwards.
    const auto dt = static_cast<float>(std::max(0.0, stepMs) / 1000.0);
    for (size_t i = 0; i < e.particles.size();) {
        Particle& p = e.particles[i];
        p.age += dt;
        if (p.age >= p.life) {
            // The last particle fills the gap, and i stays put so that the moved one is also
            // updated in this step. This changes the order, so an index given to particlePosition
            // is not a lasting identity.
            p = e.particles.back();
            e.particles.pop_back();
            continue;
        }
        for (int c = 0; c < 3; ++c) {
            // Velocity changes first and the new value moves the particle. Gravity uses the
            // current scale, while the speed took the scale in force at birth.
            p.velocity[c] += d.gravity[c] * e.scale * dt;
            p.position[c] += p.velocity[c] * dt;
        }
        ++i;
    }
    if (!e.running) {
        return true;
    }
    const bool loop = isLooping(handle);
    if (!e.interrupted) {
        // Particles born here come after the movement loop, so they keep their starting position
        // until the next update.
        if (e.burstPending) {
            spawn(e, d.burst);
            e.burstPending = false;
        }
        double window = dt;
        if (!loop) {
            // A run that does not loop emits only for the part of the step before its end. With a
            // duration of 1 s, a clock at 0.95 and a step of 0.1, the window is 0.05 s; after the
            // end it is 0.
            window = std::clamp(d.duration - e.emissionTime, 0.0, static_cast<double>(dt));
        }
        e.emissionTime += dt;
        // The fraction is carried over so that low rates still emit. At 30 per second and 25 ms
        // steps, the first step adds 0.75 and emits none; the second reaches 1.5, emits one and
        // keeps 0.5.
        e.spawnCarry += d.rate * window;
        const auto count = static_cast<int>(e.spawnCarry);
        e.spawnCarry -= count;
        spawn(e, count);
        if (loop && e.emissionTime >= d.duration) {
            // Keeps the time beyond the end instead of resetting to zero, so loops do not drift:
            // 1.02 s with a duration of 1 s continues at 0.02.
            e.emissionTime = std::fmod(e.emissionTime, static_cast<double>(d.duration));
            e.burstPending = d.burst > 0;
        }
    }
    // An interrupted emitter goes on running until its live particles have died.
    const bool emissionOver = e.interrupted || (!loop && e.emissionTime >= d.duration);
    if (emissionOver && e.particles.empty()) {
        e.running = false;
        return true;
    }
    return false;
}

// Removes the particles at once, whereas setInterrupt lets them live out their time. The emission
// clock is kept; restart resets it and sets the emitter running again.
int ParticleKit::stop(int handle) {
    Instance* e = find(handle);
    if (e == nullptr) {
        return kFailure;
    }
    e->particles.clear();
    e->running = false;
    return kSuccess;
}

int ParticleKit::restart(int handle) {
    Instance* e = find(handle);
    if (e == nullptr) {
        return kFailure;
    }
    e->particles.clear();
    e->random.seed(kSeed);
    e->emissionTime = 0.0;
    e->spawnCarry = 0.0;
    // Armed even when the definition has no burst, since spawning zero particles does nothing.
    e->burstPending = true;
    e->running = true;
    e->interrupted = false;
    return kSuccess;
}

// Stops or resumes emission. The emission clock stands still while interrupted, so a resumed run
// still has its remaining time, provided update has not yet ended it.
int ParticleKit::setInterrupt(int handle, bool on) {
    Instance* e = find(handle);
    if (e == nullptr) {
        return kFailure;
    }
    e->interrupted = on;
    return kSuccess;
}

bool ParticleKit::getInterrupt(int handle) const {
    const Instance* e = find(handle);
    return e != nullptr && e->interrupted;
}

bool ParticleKit::isRunning(int handle) const {
    const Instance* e = find(handle);
    return e != nullptr && e->running;
}

int ParticleKit::setInterpolation(int handle, bool on) {
    Instance* e = find(handle);
    if (e == nullptr) {
        return kFailure;
    }
    e->interpolation = on;
    return kSuccess;
}

int ParticleKit::setLoopMode(int handle, int mode) {
    Instance* e = find(handle);
    if (e == nullptr || mode < 0 || mode > 2) {
        return kFailure;
    }
    e->loopMode = mode;
    return kSuccess;
}

// The instance's mode overrides the library: the flag in the definition counts only under
// kLoopAsLibrary, and the third mode does not loop.
bool ParticleKit::isLooping(int handle) const {
    const Instance* e = find(handle);
    return e != nullptr && (e->loopMode == kAlwaysLoop || (e->loopMode == kLoopAsLibrary && e->definition->loop));
}

// Judged from the emission clock and not from the running flag, so an emitter interrupted before
// its duration does not count as played to the end.
bool ParticleKit::playedToEnd(int handle) const {
    const Instance* e = find(handle);
    return e != nullptr && !isLooping(handle) && e->emissionTime >= e->definition->duration && e->particles.empty();
}

// Sets the emission clock alone; live particles stay and skipped time is not simulated. The burst
// is armed only for position 0, as it belongs to the start of a run.
int ParticleKit::setTimePosition(int handle, double seconds) {
    Instance* e = find(handle);
    // Written as a negated comparison so that NaN is refused as well.
    if (e == nullptr || !(seconds >= 0.0) || !std::isfinite(seconds)) {
        return kFailure;
    }
    e->emissionTime = seconds;
    e->spawnCarry = 0.0;
    e->burstPending = seconds == 0.0 && e->definition->burst > 0;
    return kSuccess;
}

int ParticleKit::setPositionMode(int handle, bool on) {
    Instance* e = find(handle);
    if (e == nullptr) {
        return kFailure;
    }
    e->positionMode = on;
    return kSuccess;
}

bool ParticleKit::getPositionMode(int handle) const {
    const Instance* e = find(handle);
    return e != nullptr && e->positionMode;
}

int ParticleKit::setDirectionMode(int handle, bool on) {
    Instance* e = find(handle);
    if (e == nullptr) {
        return kFailure;
    }
    e->directionMode = on;
    return kSuccess;
}

bool ParticleKit::getDirectionMode(int handle) const {
    const Instance* e = find(handle);
    return e != nullptr && e->directionMode;
}

// Refused unless setPositionMode has been switched on for this emitter. The new position applies
// to particles born from now on.
int ParticleKit::setPosition(int handle, const float xyz[3]) {
    Instance* e = find(handle);
    if (e == nullptr || !e->positionMode) {
        return kFailure;
    }
    std::copy_n(xyz, 3, e->position);
    return kSuccess;
}

bool ParticleKit::getPosition(int handle, float xyz[3]) const {
    const Instance* e = find(handle);
    if (e == nullptr) {
        return false;
    }
    std::copy_n(e->position, 3, xyz);
    return true;
}

int ParticleKit::setDirection(int handle, const float q[4]) {
    Instance* e = find(handle);
    if (e == nullptr || !e->directionMode) {
        return kFailure;
    }
    const float length = std::sqrt(q[0] * q[0] + q[1] * q[1] + q[2] * q[2] + q[3] * q[3]);
    // A quaternion of length zero has no direction and could not be normalized; NaN and infinity
    // are refused too. Otherwise (0, 0, 0, 2) is stored as (0, 0, 0, 1).
    if (!(length > 0.0f) || !std::isfinite(length)) {
        return kFailure;
    }
    for (int i = 0; i < 4; ++i) {
        e->direction[i] = q[i] / length;
    }
    return kSuccess;
}

bool ParticleKit::getDirection(int handle, float q[4]) const {
    const Instance* e = find(handle);
    if (e == nullptr) {
        return false;
    }
    std::copy_n(e->direction, 4, q);
    return true;
}

// Live particles change size and feel scaled gravity from now on, but keep the velocity they
// already have.
int ParticleKit::setScale(int handle, float scale) {
    Instance* e = find(handle);
    if (e == nullptr || !(scale > 0.0f) || !std::isfinite(scale)) {
        return kFailure;
    }
    e->scale = scale;
    return kSuccess;
}

float ParticleKit::getScale(int handle) const {
    const Instance* e = find(handle);
    return e != nullptr ? e->scale : 1.0f;
}

int ParticleKit::liveCount(int handle) const {
    const Instance* e = find(handle);
    return e != nullptr ? static_cast<int>(e->particles.size()) : 0;
}

bool ParticleKit::particlePosition(int handle, int index, float xyz[3]) const {
    const Instance* e = find(handle);
    if (e == nullptr || index < 0 || static_cast<size_t>(index) >= e->particles.size()) {
        return false;
    }
    std::copy_n(e->particles[index].position, 3, xyz);
    return true;
}

// Takes the camera's right and up axes in world space from the rotation part, for a matrix with
// its translation in elements 12 to 14. nextQuad spans the quads with them, so set the matrix
// before fetching quads.
void ParticleKit::setViewMatrix(const float m[16]) {
    right_[0] = m[0];
    right_[1] = m[4];
    right_[2] = m[8];
    up_[0] = m[1];
    up_[1] = m[5];
    up_[2] = m[9];
}

// Rewinds the quad cursor and reports how many quads follow, with their atlas index and blend. The
// count holds only while the particles are left alone, so do not call update before the quads are
// fetched.
ParticleKit::Portion ParticleKit::prepareDraw(int handle) {
    Instance* e = find(handle);
    if (e == nullptr || e->particles.empty()) {
        return {};
    }
    e->drawCursor = 0;
    const auto atlas = atlasIndex_.find(e->definition->texture);
    return {static_cast<int>(e->particles.size()), atlas != atlasIndex_.end() ? atlas->second : 0,
            e->definition->additive};
}

bool ParticleKit::nextQuad(int handle, Quad& out) {
    Instance* e = find(handle);
    if (e == nullptr || e->drawCursor >= e->particles.size()) {
        return false;
    }
    const EmitterDefinition& d = *e->definition;
    const Particle& p = e->particles[e->drawCursor++];
    const float t = std::clamp(p.age / p.life, 0.0f, 1.0f);
    // Half the edge length, since the corners lie one unit either side of the centre. Size 2
    // growing to 4 is 3 at mid-life, so with scale 1 the half is 1.5.
    const float half = lerp(d.size[0], d.size[1], t) * e->scale * 0.5f;
    const float corner[4][2] = {{-1.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, -1.0f}, {-1.0f, -1.0f}};
    // Runs in the same order as the corners, top left, top right, bottom right, bottom left, so
    // the frame's first u and v land at the top left.
    const float uv[4][2] = {{d.frame[0], d.frame[1]}, {d.frame[2], d.frame[1]}, {d.frame[2], d.frame[3]},
                            {d.frame[0], d.frame[3]}};
    for (int c = 0; c < 4; ++c) {
        for (int i = 0; i < 3; ++i) {
            // Both axes lie in the camera's plane, which makes the quad face the viewer wherever
            // the emitter points.
            out.corners[c][i] = p.position[i] + (right_[i] * corner[c][0] + up_[i] * corner[c][1]) * half;
        }
        out.corners[c][3] = uv[c][0];
        out.corners[c][4] = uv[c][1];
    }
    out.argb = lerpColor(d.color[0], d.color[1], t);
    return true;
}

// An emitter has one texture and one blend, so prepareDraw already covers it in a single portion
// and none follows.
ParticleKit::Portion ParticleKit::nextPortion(int) {
    return {};
}

}  // namespace tesk::particles
