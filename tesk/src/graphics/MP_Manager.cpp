/*
 * Keeps the emitters in two structures that must change together: table_ finds one by its kit
 * handle, and handles_ lists the live handles in the order added. Loading walks a library's
 * folders and makes an emitter from each emitter entry the kit accepts; duplicateEmitter makes
 * further ones from those. In a frame, an update steps the emitters, and render applies the kit's
 * queued atlas changes before it draws between the device's begin and end. Atlases are addressed
 * by their position in atlases_, which the kit's portions and changes use as their index.
 */
#include "graphics/MP_Manager.h"

#include <algorithm>
#include <memory>

#include "core/Log.h"
#include "core/Timer.h"
#include "graphics/MP_Atlas.h"
#include "graphics/MP_Copy.h"
#include "graphics/MP_Device.h"
#include "graphics/MP_Emitter.h"
#include "resource/ContentManager.h"
#include "resource/ResourceData.h"

namespace tesk {

namespace {
// Slots added at a time. capacity_ starts at the same 10 and the two must agree, because
// getEmitter checks a handle against capacity_ before it reads table_.
constexpr int kGrowth = 10;
constexpr double kLongStepMs = 500.0;
constexpr double kTinyStepMs = 0.01;
}  // namespace

MP_Manager::MP_Manager() : table_(kGrowth, nullptr) {
    handles_.reserve(kGrowth);
}

// Emitters go first, because their destructors release their copies and unload their handles. The
// kit is a member, so it is destroyed only after this body has run.
MP_Manager::~MP_Manager() {
    for (int handle : handles_) {
        delete table_[handle];
    }
    for (MP_Atlas* atlas : atlases_) {
        atlas->releaseTexture();
        delete atlas;
    }
    for (MP_Copy* copy : copies_) {
        delete copy;
    }
}

MP_Manager* MP_Manager::getInstance() {
    static MP_Manager instance;
    return &instance;
}

// createEmitter reads these settings, so they must be in place before a library is loaded. The
// positionMode_ of 2 leaves each emitter's position and direction modes as loaded. Until
// copySharing_ is turned on here, findOrMakeCopy makes a new copy at each call.
void MP_Manager::initialize(float kitSetting, float atlasScale) {
    kit_.initialize(kitSetting);
    interpolation_ = 1;
    loopMode_ = 1;
    positionMode_ = 2;
    atlasWidth_ = 1024;
    atlasHeight_ = 1024;
    atlasStep_ = 1;
    atlasScale_ = atlasScale;
    copySharing_ = true;
}

bool MP_Manager::loadDefaultLibrary(ContentManager& content) {
    initialize(1.0f, 0.1f);
    std::unique_ptr<ResourceData> record = content.FindResource("store/particles/default.ptc");
    const char* bytes = record->data();
    const int file =
        bytes != nullptr ? loadEmitters(bytes, static_cast<size_t>(record->getSize()), record->getName()) : 0;
    refreshAtlas();
    refreshAtlas();
    kit_.closeAllFiles();
    // New emitters begin in the update state, so without this the templates would play. A
    // duplicate takes over the stop state and stays still until setState starts it.
    stopAll();
    return file != 0;
}

int MP_Manager::loadEmitters(const char* data, size_t size, const std::string& name) {
    const int file = kit_.openFromMemory(data, size, name);
    if (file == 0) {
        return 0;
    }
    loadFolder(file, "");
    return file;
}

// Enters the folder, makes its emitters and calls itself for each subfolder. An entry the kit
// cannot load is passed over and the walk goes on.
void MP_Manager::loadFolder(int file, const std::string& path) {
    kit_.setCurrentFolder(file, path);
    // The walk below changes folders, so the entries of this one are taken first.
    std::vector<particles::ParticleKit::Entry> entries;
    particles::ParticleKit::Entry entry;
    for (bool more = kit_.findFirst(file, entry); more; more = kit_.findNext(file, entry)) {
        entries.push_back(entry);
    }
    for (const auto& e : entries) {
        if (e.isEmitter) {
            createEmitter(file, e.name);
        } else {
            loadFolder(file, e.name);
        }
    }
    // Back to the parent, since the caller goes on with entries named relative to that folder.
    kit_.setCurrentFolder(file, "..");
}

MP_Emitter* MP_Manager::createEmitter(int file, const std::string& name) {
    const int handle = kit_.loadEmitter(file, name);
    if (handle == 0) {
        return nullptr;
    }
    auto* emitter = new MP_Emitter(handle, *this);
    addEmitter(emitter);
    // 0 leaves the loaded interpolation alone, 1 turns it on and other values turn it off.
    if (interpolation_ != 0) {
        kit_.setInterpolation(handle, interpolation_ == 1);
    }
    kit_.setLoopMode(handle, loopMode_);
    if (positionMode_ == 0 || positionMode_ == 1) {
        kit_.setPositionMode(handle, positionMode_ == 1);
        kit_.setDirectionMode(handle, positionMode_ == 1);
    }
    if (kit_.fileCarriesAtlases(file)) {
        emitter->setAtlasReady(true);
    } else {
        atlasRebuild_ = true;
    }
    return emitter;
}

void MP_Manager::grow() {
    capacity_ += kGrowth;
    table_.resize(static_cast<size_t>(capacity_), nullptr);
    handles_.reserve(static_cast<size_t>(capacity_));
}

// Takes ownership of the emitter and files it under its handle. The table grows until the handle
// fits: handle 25 takes the capacity from 10 to 20 to 30. Slots without an emitter stay null.
void MP_Manager::addEmitter(MP_Emitter* emitter) {
    const int handle = emitter->getHandle();
    while (handle >= capacity_) {
        grow();
    }
    if (handle < 0) {
        Log::error("MP_Manager::addEmitter() Negative handle %d\n", handle);
        delete emitter;
        return;
    }
    table_[handle] = emitter;
    handles_.push_back(handle);
    // The list has changed, so the walk position is dropped and nextEmitter searches again.
    cursorIndex_ = -1;
    cursorHandle_ = 0;
}

MP_Emitter* MP_Manager::getEmitter(int handle) const {
    if (handle < 0 || handle >= capacity_) {
        return nullptr;
    }
    return table_[handle];
}

int MP_Manager::firstEmitter() {
    if (handles_.empty()) {
        return 0;
    }
    cursorIndex_ = 0;
    cursorHandle_ = handles_[0];
    return cursorHandle_;
}

// Gives the handle after the given one, or 0 at the end or for an unknown handle. The cursor saves
// the search when calls follow the list. With handles 3, 7, 9, firstEmitter gives 3 and
// nextEmitter(3) moves straight to 7; nextEmitter(9) asked then does not match the cursor, is
// searched for and gives 0. A loop that deletes emitters must fetch the next handle before the
// delete, as a deleted one is no longer found.
int MP_Manager::nextEmitter(int handle) {
    if (cursorIndex_ < 0 || handle != cursorHandle_) {
        const auto it = std::find(handles_.begin(), handles_.end(), handle);
        if (it == handles_.end()) {
            return 0;
        }
        cursorIndex_ = static_cast<int>(it - handles_.begin());
    }
    ++cursorIndex_;
    if (cursorIndex_ >= static_cast<int>(handles_.size())) {
        cursorIndex_ = -1;
        cursorHandle_ = 0;
        return 0;
    }
    cursorHandle_ = handles_[cursorIndex_];
    return cursorHandle_;
}

// When several emitters share a name, the one added first is returned.
MP_Emitter* MP_Manager::getEmitterByName(const std::string& name) const {
    for (int handle : handles_) {
        if (kit_.name(handle) == name) {
            return table_[handle];
        }
    }
    return nullptr;
}

int MP_Manager::duplicateEmitter(int handle) {
    MP_Emitter* source = getEmitter(handle);
    if (source == nullptr) {
        return 0;
    }
    // restart is what gives an emitter its copy, so the source is restarted first if it has none,
    // which also puts it back in its start state. The duplicate can then share that copy instead
    // of asking for its own.
    if (kit_.allowsCopies(handle) && source->getCopy() == nullptr) {
        source->restart();
    }
    const int copyHandle = kit_.duplicate(handle);
    if (copyHandle == 0) {
        Log::error("MP_Manager::duplicateEmitter() The kit made no copy of emitter %d\n", handle);
        return 0;
    }
    auto* emitter = new MP_Emitter(copyHandle, *this);
    emitter->copyStateFrom(*source);
    emitter->adoptCopy(source->getCopy());
    addEmitter(emitter);
    return copyHandle;
}

int MP_Manager::deleteEmitter(int handle) {
    const auto it = std::find(handles_.begin(), handles_.end(), handle);
    if (it == handles_.end()) {
        return kFailure;
    }
    // Taken out of the list and the table before the delete, so neither still refers to the
    // emitter while its destructor runs.
    handles_.erase(it);
    MP_Emitter* emitter = table_[handle];
    table_[handle] = nullptr;
    cursorIndex_ = -1;
    cursorHandle_ = 0;
    delete emitter;
    return kSuccess;
}

void MP_Manager::update(double stepMs) {
    // The handle list is walked directly, so nothing called from an emitter's update may add or
    // delete emitters.
    for (int handle : handles_) {
        MP_Emitter* emitter = table_[handle];
        if (emitter->getState() == MP_Emitter::kUpdate || emitter->getState() == MP_Emitter::kInterrupt) {
            emitter->update(stepMs);
        }
    }
}

// Steps by the world clock's advance since the last call. From 1000 to 1016 the step is 16; from
// 1000 to 1700 it would be 700, which is over the limit, so 0.01 is used and the jump is skipped.
// lastUpdate_ still moves to 1700, so the next step is normal again. A clock that has not advanced
// also gives 0.01.
void MP_Manager::updateByTimer() {
    const uint32_t now = Timer::getInstance()->clock(Timer::kWorldClock).total;
    double step = kTinyStepMs;
    if (now > lastUpdate_) {
        step = static_cast<double>(now - lastUpdate_);
        lastUpdate_ = now;
        if (step > kLongStepMs) {
            step = kTinyStepMs;
        }
    }
    update(step);
}

int MP_Manager::render() {
    // Done before drawing, so that the portions find the atlases they name. It runs even when
    // there is no device to draw with.
    refreshAtlas();
    MP_Device* device = MP_Device::getCurrent();
    if (device == nullptr) {
        return 0;
    }
    device->begin();
    int drawn = 0;
    for (int handle : handles_) {
        drawn += table_[handle]->render();
    }
    device->end();
    return drawn;
}

void MP_Manager::stopAll() {
    for (int handle : handles_) {
        table_[handle]->setState(MP_Emitter::kStop);
    }
}

void MP_Manager::refreshAtlas() {
    if (atlasRebuild_) {
        atlasRebuild_ = false;
        // Our kit's files always carry their atlases, so nothing is ever waiting here.
        for (int handle : handles_) {
            table_[handle]->setAtlasReady(true);
        }
    }
    particles::ParticleKit::AtlasChange change;
    // Changes are applied in the order the kit queued them, since each index refers to the list as
    // the earlier changes left it.
    while (kit_.nextAtlasChange(change)) {
        switch (change.kind) {
            case 0: {
                MP_Device* device = MP_Device::getCurrent();
                if (device == nullptr) {
                    Log::error("MP_Manager::refreshAtlas() No particle device for atlas '%s'\n", change.file);
                    break;
                }
                atlases_.push_back(device->createAtlas(change.width, change.height, change.file));
                break;
            }
            // The erase moves later atlases down: of three, removing index 1 turns the old index 2
            // into 1.
            case 1:
                if (change.index >= 0 && change.index < static_cast<int>(atlases_.size())) {
                    atlases_[change.index]->releaseTexture();
                    delete atlases_[change.index];
                    atlases_.erase(atlases_.begin() + change.index);
                }
                break;
            case 2:
                if (MP_Atlas* atlas = getAtlas(change.index)) {
                    atlas->loadFrame();
                }
                break;
            case 3:
                if (MP_Atlas* atlas = getAtlas(change.index)) {
                    atlas->cleanRectangle(change.rect[0], change.rect[1], change.rect[2], change.rect[3]);
                }
                break;
            default:
                break;
        }
    }
}

// Replaces each atlas in its own slot, so the kit's indices stay valid. Size and name are read
// before the delete because they come from the old atlas. Atlases without a file name are kept as
// they are.
void MP_Manager::restoreAtlases() {
    MP_Device* device = MP_Device::getCurrent();
    if (handles_.empty() || device == nullptr) {
        return;
    }
    // Our kit keeps no atlas pixels of its own: every atlas is a picture file, made again.
    for (MP_Atlas*& atlas : atlases_) {
        if (atlas->getFileName().empty()) {
            continue;
        }
        const int width = atlas->getWidth();
        const int height = atlas->getHeight();
        const std::string name = atlas->getFileName();
        atlas->releaseTexture();
        delete atlas;
        atlas = device->createAtlas(width, height, name);
    }
    refreshAtlas();
}

void MP_Manager::setViewMatrix(const Matrix4f& view) {
    kit_.setViewMatrix(view.data());
}

int MP_Manager::getActiveEmitterCount() const {
    int count = 0;
    for (int handle : handles_) {
        const int state = table_[handle]->getState();
        count += state == MP_Emitter::kUpdate || state == MP_Emitter::kInterrupt ? 1 : 0;
    }
    return count;
}

// The atlas objects stay in the list, so their indices hold and restoreAtlases can still read
// their sizes and names.
void MP_Manager::releaseAtlasTextures() {
    for (MP_Atlas* atlas : atlases_) {
        atlas->releaseTexture();
    }
}

// The kit's kind id is the key, so emitters of one kind share a copy while sharing is on. The
// manager owns the copy; the caller registers its use.
MP_Copy* MP_Manager::findOrMakeCopy(int handle) {
    const int kind = kit_.kindId(handle);
    if (copySharing_) {
        for (MP_Copy* copy : copies_) {
            if (copy->getId() == kind) {
                return copy;
            }
        }
    }
    copies_.push_back(new MP_Copy(*this, kind));
    return copies_.back();
}

// A copy that is not in the list is ignored and not deleted.
void MP_Manager::removeCopy(MP_Copy* copy) {
    const auto it = std::find(copies_.begin(), copies_.end(), copy);
    if (it != copies_.end()) {
        copies_.erase(it);
        delete copy;
    }
}

// Null for an index outside the list, which an emitter's render takes as nothing to draw.
MP_Atlas* MP_Manager::getAtlas(int index) const {
    return index >= 0 && index < static_cast<int>(atlases_.size()) ? atlases_[index] : nullptr;
}

}  // namespace tesk
