#pragma once
// A skin file (".moss") read into memory: the skinned control records in file order, the
// default font and the atlas textures by name. Owns the records and the default font; the
// atlas textures and the glyph sets belong to the content manager that the skin loads from.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "resource/IContent.h"

namespace tesk {
class ContentManager;
class ResourceData;
class Texture;
}  // namespace tesk

namespace tesk::GUI {

class Font;
class SkinControl;
struct SkinState;

class SkinContainer : public IContent {
public:
    static constexpr uint32_t kMaxName = 64;

    // content: where atlas textures and glyph sets come from; must outlive the skin.
    explicit SkinContainer(ContentManager& content);
    ~SkinContainer() override;

    // Reads a skin file; true on success. A refusal is logged in one line that names the file
    // (the resource's name). The resource stays the caller's.
    bool LoadFromFile(ResourceData& resource);
    // Reads one font record and builds its font; null on failure.
    std::unique_ptr<Font> LoadFontFromResource(ResourceData& resource);

    SkinControl* GetControl(int32_t kind, const std::string& name) const;
    // The control `name` of `kind` in `skin` (which may be null) for a widget's SetSkin; null
    // after one error line that names `caller` (as "GUI::Label::SetSkin()"), or silently when the
    // skin's file was refused (that was logged once, by the read).
    static SkinControl* findForWidget(const SkinContainer* skin, int32_t kind, const char* name,
                                      const char* caller);
    Font* getDefaultFont() const { return defaultFont_.get(); }
    bool isLoaded() const { return loaded_; }
    // LoadFromFile was given a file and refused it.
    bool isRefused() const { return refused_; }
    uint8_t getMajorVersion() const { return version_[0]; }
    uint8_t getMinorVersion() const { return version_[1]; }
    const std::vector<std::unique_ptr<SkinControl>>& controls() const { return controls_; }
    Texture* getAtlas(const std::string& name) const;

private:
    bool read(ResourceData& resource);
    // tooLong: the reason logged for a name above kMaxName bytes.
    bool readName(ResourceData& resource, std::string& out, const char* tooLong);
    bool readState(ResourceData& resource, SkinState& state);
    // A count of records of at least minimumBytes each; false (logged) when it is cut off or the
    // rest of the file cannot hold that many.
    bool readCount(ResourceData& resource, uint32_t& count, int minimumBytes) const;

    ContentManager& content_;
    uint8_t version_[2] = {0, 0};
    bool loaded_ = false;
    bool refused_ = false;
    std::vector<std::unique_ptr<SkinControl>> controls_;
    std::unique_ptr<Font> defaultFont_;
    std::map<std::string, Texture*> atlases_;
};

}  // namespace tesk::GUI
