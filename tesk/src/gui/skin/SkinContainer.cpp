/*
 * Reads a skin file front to back into control, element and state records, with atlas textures and
 * fonts obtained through the content manager. LoadFromFile runs read and records the outcome,
 * which findForWidget consults to decide whether a missing control is worth an error line. States
 * come before the packed atlas images in the file, so readState registers an image-less texture
 * under each atlas name, and the atlas section at the end fills those textures in. The name and
 * count helpers check their lengths against the buffer or the rest of the file before anything is
 * read by them.
 */
#include "gui/skin/SkinContainer.h"

#include <cstring>

#include "core/Log.h"
#include "graphics/Texture.h"
#include "gui/Screen.h"
#include "gui/font/Font.h"
#include "gui/font/Glyphs.h"
#include "gui/skin/SkinControl.h"
#include "resource/ContentManager.h"
#include "resource/ResourceData.h"

namespace tesk::GUI {

namespace {
// The smallest number of bytes each record kind takes, to refuse counts the file cannot hold.
constexpr int kMinControl = 12;
// Two four-byte fields: the length of an empty name and the state count.
constexpr int kMinElement = 8;
// State index, atlas name length, own-font flag, 32 floats of texture coordinates and four
// borders: 153 bytes with an empty atlas name and no font of its own.
constexpr int kMinState = 4 + 4 + 1 + 128 + 16;
constexpr int kMinAtlas = 12;
}  // namespace

SkinContainer::SkinContainer(ContentManager& content) : content_(content) {}

// Defined here because the unique_ptr members need the complete SkinControl and Font to delete
// them, and the header only declares those.
SkinContainer::~SkinContainer() = default;

// Keeps a corrupt count from driving a huge loop. The product is taken in 64 bits because a large
// count times the record size would overflow 32. With 1000 bytes left, 6 states (918 bytes) pass
// and 7 (1071 bytes) are refused.
bool SkinContainer::readCount(ResourceData& resource, uint32_t& count, int minimumBytes) const {
    if (!resource.readU32(count)) {
        Log::error("SkinContainer::LoadFromFile() '%s': Skin file truncated\n", resource.getName());
        return false;
    }
    const int64_t left = int64_t(resource.getSize()) - int64_t(resource.tell());
    if (int64_t(count) * minimumBytes > left) {
        Log::error("SkinContainer::LoadFromFile() '%s': Skin file truncated: count %u larger than the file allows\n",
                   resource.getName(), count);
        return false;
    }
    return true;
}

// Names are stored as a four-byte length and then the bytes, without a terminator. The length must
// be checked before the read, since the buffer holds exactly kMaxName bytes; a name of 64 still
// fits because assign is given the length. Length 0 skips the read and gives an empty name.
bool SkinContainer::readName(ResourceData& resource, std::string& out, const char* tooLong) {
    uint32_t length = 0;
    if (!resource.readU32(length)) {
        Log::error("SkinContainer::LoadFromFile() '%s': Skin file truncated\n", resource.getName());
        return false;
    }
    if (length > kMaxName) {
        Log::error("SkinContainer::LoadFromFile() '%s': %s\n", resource.getName(), tooLong);
        return false;
    }
    char buffer[kMaxName];
    if (length > 0 && !resource.readBytes(buffer, int(length))) {
        Log::error("SkinContainer::LoadFromFile() '%s': Skin file truncated\n", resource.getName());
        return false;
    }
    out.assign(buffer, length);
    return true;
}

// The record is a name, a size byte and five four-byte values, read in exactly this order. It has
// to be consumed whole, since the next record starts right behind it.
std::unique_ptr<Font> SkinContainer::LoadFontFromResource(ResourceData& resource) {
    uint32_t length = 0;
    if (!resource.readU32(length)) {
        return nullptr;
    }
    if (length > kMaxName) {
        Log::error("SkinContainer::LoadFontFromResource() '%s': Font name contain more then 64 characters.\n",
                   resource.getName());
        return nullptr;
    }
    char buffer[kMaxName];
    uint8_t size = 0;
    uint32_t colour = 0, shadowOffset = 0, shadowColour = 0, outlineWidth = 0, outlineColour = 0;
    if ((length > 0 && !resource.readBytes(buffer, int(length))) || !resource.readU8(size) ||
        !resource.readU32(colour) || !resource.readU32(shadowOffset) || !resource.readU32(shadowColour) ||
        !resource.readU32(outlineWidth) || !resource.readU32(outlineColour)) {
        Log::error("SkinContainer::LoadFontFromResource() '%s': Font record truncated\n", resource.getName());
        return nullptr;
    }
    const std::string name(buffer, length);
    Glyphs* glyphs = content_.LoadFont("store/fonts/" + name, size);
    auto font = std::make_unique<Font>(glyphs, name);
    font->set_colour(colour);
    // The glyphs are loaded at the size in the file, while the font's own size follows the
    // screen's shape: size 20 stays 20 at a ratio of 1.77 and becomes 15 at 1.33.
    font->set_size(uint8_t(int(Screen::aspectRatio() / 1.77f * float(size))));
    float value = 0.0f;
    // Shadow offset and outline width were read as raw 32-bit words but hold floats; memcpy
    // reinterprets the bits without converting the number.
    std::memcpy(&value, &shadowOffset, sizeof value);
    font->set_shadowOffset(value);
    font->set_shadowColour(shadowColour);
    std::memcpy(&value, &outlineWidth, sizeof value);
    font->set_outlineWidth(value);
    font->set_outlineColour(outlineColour);
    return font;
}

bool SkinContainer::readState(ResourceData& resource, SkinState& state) {
    std::string atlas;
    if (!readName(resource, atlas, "State atlas name too big. Maximum 64 chars.")) {
        return false;
    }
    uint8_t ownFont = 0;
    if (!resource.readU8(ownFont)) {
        Log::error("SkinContainer::LoadFromFile() '%s': Skin file truncated\n", resource.getName());
        return false;
    }
    // An element may describe the same state twice, so the font of an earlier record is dropped
    // before the new one is stored.
    state.clearFont();
    if (ownFont != 0) {
        // The state takes over the font and deletes it in clearFont, which is why ownsFont is set
        // along with it.
        state.font = LoadFontFromResource(resource).release();
        state.ownsFont = true;
    } else {
        // Shared with the container, so ownsFont stays false and the state leaves the deletion to
        // the container.
        state.font = defaultFont_.get();
    }
    int32_t borders[4];
    if (!resource.readBytes(state.uv, int(sizeof state.uv)) || !resource.readBytes(borders, int(sizeof borders))) {
        Log::error("SkinContainer::LoadFromFile() '%s': Skin file truncated\n", resource.getName());
        return false;
    }
    std::memcpy(state.borders, borders, sizeof borders);
    // States that name the same atlas share one texture, created at its first use.
    const auto found = atlases_.find(atlas);
    if (found != atlases_.end()) {
        state.texture = found->second;
        return true;
    }
    Texture* texture = content_.CreateTexture(atlas, 1);
    if (texture != nullptr) {
        texture->setReducible(false);
    }
    // A null result is stored too, so later states with this atlas name do not ask for it again,
    // and the atlas section skips its image.
    atlases_[atlas] = texture;
    state.texture = texture;
    return true;
}

// Exactly one of the two flags is set after a call; before the first call both are false. A
// resource that is not open counts as refused as well.
bool SkinContainer::LoadFromFile(ResourceData& resource) {
    loaded_ = read(resource);
    refused_ = !loaded_;
    return loaded_;
}

// Stops at the first structural error. Controls completed before that point stay in controls_ and
// can still be found, although the file counts as refused.
bool SkinContainer::read(ResourceData& resource) {
    if (!resource.isOpen()) {
        return false;
    }
    const std::string& file = resource.getName();
    char magic[3];
    // The three header bytes have no terminator, hence memcmp and not a string comparison.
    if (!resource.readBytes(magic, 3) || std::memcmp(magic, "mos", 3) != 0) {
        Log::error("SkinContainer::LoadFromFile() '%s': Invalud GUI skin header\n", file);
        return false;
    }
    const bool versionRead = resource.readU8(version_[0]) && resource.readU8(version_[1]);
    if (!versionRead || version_[0] != 0 || version_[1] != 3) {
        Log::error("SkinContainer::LoadFromFile() '%s': Unknown skin version %d.%d\n", file, int(version_[0]),
                   int(version_[1]));
        return false;
    }
    // Has to precede the controls: it comes first in the file, and states without a font of their
    // own copy this pointer.
    defaultFont_ = LoadFontFromResource(resource);

    uint32_t controlCount = 0;
    if (!readCount(resource, controlCount, kMinControl)) {
        return false;
    }
    const char* nameTooLong = "Control name too big. Maximum 64 chars.";
    for (uint32_t c = 0; c < controlCount; ++c) {
        std::string name;
        uint32_t kind = 0, elementCount = 0;
        if (!readName(resource, name, nameTooLong)) {
            return false;
        }
        if (!resource.readU32(kind)) {
            Log::error("SkinContainer::LoadFromFile() '%s': Skin file truncated\n", file);
            return false;
        }
        if (!readCount(resource, elementCount, kMinElement)) {
            return false;
        }
        auto control = std::make_unique<SkinControl>(name, int32_t(kind));
        for (uint32_t e = 0; e < elementCount; ++e) {
            auto element = std::make_unique<SkinElement>();
            std::string elementName;
            uint32_t stateCount = 0;
            if (!readName(resource, elementName, nameTooLong)) {
                return false;
            }
            if (!readCount(resource, stateCount, kMinState)) {
                return false;
            }
            for (uint32_t s = 0; s < stateCount; ++s) {
                uint32_t index = 0;
                if (!resource.readU32(index)) {
                    Log::error("SkinContainer::LoadFromFile() '%s': Skin file truncated\n", file);
                    return false;
                }
                // Receives a record with an unusable index. State records vary in length with
                // their name and font, so they can only be passed by parsing them; a font read
                // into this one is deleted at the end of the iteration.
                SkinState discarded;
                SkinState* state = element->GetState(int(index));
                if (state == nullptr || index >= uint32_t(SkinElement::kStateCount)) {
                    // Only six states exist: the record is read past and dropped.
                    Log::error(
                        "SkinContainer::LoadFromFile() '%s': State index %u out of range in element '%s'\n",
                        file, index, elementName);
                    state = &discarded;
                }
                if (!readState(resource, *state)) {
                    return false;
                }
                // Set only once the whole record has been read. Only described states take part in
                // SkinElement::copy.
                state->described = state != &discarded;
            }
            // State 0 is the idle state. Its absence is logged, but the element is kept and
            // reading goes on.
            if (!element->GetState(0)->described) {
                Log::error("SkinContainer::LoadFromFile() '%s': Idle state not described for element '%s'\n",
                           file, elementName);
            }
            control->addElement(elementName, std::move(element));
        }
        // Controls with the same kind and name are both kept here; GetControl returns the one that
        // came first.
        controls_.push_back(std::move(control));
    }

    // By now atlases_ holds every atlas name the states mentioned, so the packed images can be
    // matched to their textures.
    uint32_t atlasCount = 0;
    if (!readCount(resource, atlasCount, kMinAtlas)) {
        return false;
    }
    for (uint32_t a = 0; a < atlasCount; ++a) {
        std::string name;
        uint32_t kind = 0, size = 0;
        if (!readName(resource, name, "Atlas name size is too big. 64 characters max")) {
            return false;
        }
        if (!resource.readU32(kind)) {
            Log::error("SkinContainer::LoadFromFile() '%s': Skin file truncated\n", file);
            return false;
        }
        // The size is a count of bytes, so a minimum of 1 checks that the image fits into the rest
        // of the file.
        if (!readCount(resource, size, 1)) {
            return false;
        }
        auto image = resource.subResource(resource.tell(), int(size), ResourceKind(kind));
        // Moves past the image before any of the checks below, so that each "continue" leaves the
        // position at the next atlas record.
        resource.seek(int(size), 1);
        const auto found = atlases_.find(name);
        if (found == atlases_.end()) {
            Log::warning("SkinContainer::LoadFromFile() '%s': Atlas '%s' packed but not used by elements\n",
                         file, name);
            continue;
        }
        Texture* texture = found->second;
        if (texture == nullptr) {
            continue;
        }
        // A texture that already has its image keeps it, so of two packed images with one name the
        // second is ignored.
        if (texture->hasImage()) {
            Log::warning("SkinContainer::LoadFromFile() '%s': Skin texture '%s' already exist\n", file, name);
            continue;
        }
        texture->setReducible(false);
        // A failed image is logged without refusing the skin; its controls stay usable.
        if (!texture->LoadTexture2D(*image)) {
            Log::error("SkinContainer::LoadFromFile() '%s': GUI Skin texture loading failed\n", file);
        }
    }
    return true;
}

// Both kind and name must match, as controls of different kinds may share a name.
SkinControl* SkinContainer::GetControl(int32_t kind, const std::string& name) const {
    for (const auto& control : controls_) {
        if (control->get_kind() == kind && control->get_name() == name) {
            return control.get();
        }
    }
    return nullptr;
}

// Static, so that a widget can call it without checking for a null skin first.
SkinControl* SkinContainer::findForWidget(const SkinContainer* skin, int32_t kind, const char* name,
                                          const char* caller) {
    SkinControl* control = skin != nullptr ? skin->GetControl(kind, name) : nullptr;
    // A refused file was reported once when it was read; every control of every menu would
    // repeat it.
    if (control == nullptr && (skin == nullptr || !skin->isRefused())) {
        Log::error("%s Skin '%s' not found in container\n", caller, name);
    }
    return control;
}

// Null means either an unknown name or an atlas whose texture could not be created.
Texture* SkinContainer::getAtlas(const std::string& name) const {
    const auto found = atlases_.find(name);
    return found == atlases_.end() ? nullptr : found->second;
}

}  // namespace tesk::GUI
