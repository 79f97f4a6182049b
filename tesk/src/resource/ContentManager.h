#pragma once
// The process-wide owner of loaded content. Finds files below "store/" (the current language's
// folder first, names without extension accepted), hands out ResourceData records (the caller
// owns them), and builds, caches and releases typed objects through the loaders that each
// subsystem registers per ContentType. Cached objects belong to the content group current at
// their load and are released when that group is popped. A loader thread loads queued models and
// animations ahead of need.
// Thread rule: everything may be called from the main thread; the loader thread only loads.
// Every access to the maps, the group stack and the preload state holds the content lock.
#include <array>
#include <atomic>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/CriticalSection.h"
#include "core/Worker.h"
#include "resource/ContentType.h"
#include "resource/FileResolver.h"
#include "resource/IContent.h"
#include "resource/IContentLoader.h"
#include "resource/ResourceData.h"

namespace tesk {

class LocaleManager;
class ResourcePackage;
class Texture;
class MOModel;
class MOAnimation;
class MOMaterial;
class Sound;
class Script;
namespace GUI {
class SkinContainer;
class Glyphs;
}  // namespace GUI

// One cached object: its map, the object and the content group that registered it. An entry
// without an object stands for a file that is missing or was refused: asked for again, it
// gives null at once.
struct ContentEntry {
    ContentType type = ContentType::Texture2D;
    IContent* object = nullptr;
    std::string group;
    bool missing = false;  // no file was found under the name (its lookup said so)
};

class ContentManager final : public Worker {
public:
    struct Settings {
        std::string root;                 // folder the names are relative to; "" = working folder
        LocaleManager* locale = nullptr;  // gives the language folder; none: no language folder
        bool startLoader = true;
    };

    // The game's manager over the working folder and the locale manager; never destroyed.
    static ContentManager* getInstance();

    // Test seam: while a scope lives, getInstance answers its manager (which must outlive the
    // scope), so that code reaching the process's manager reads another content tree; the game's
    // manager is left as it is. Scopes do not nest.
    class InstanceScope {
    public:
        explicit InstanceScope(ContentManager& manager);
        ~InstanceScope();
        InstanceScope(const InstanceScope&) = delete;
        InstanceScope& operator=(const InstanceScope&) = delete;
    };

    explicit ContentManager(Settings settings);
    // Stops the loader thread and releases every managed object still cached.
    ~ContentManager() override;

    // The cache key of a name: without a package prefix ("pkg!") and without its last extension.
    static std::string keyOf(const std::string& name);

    // A record for the name; never null: a miss gives a name-only record (logged).
    std::unique_ptr<ResourceData> FindResource(const std::string& name);
    // Opens the path below the root as it is; a name-only record when it cannot be opened.
    std::unique_ptr<ResourceData> LoadFromFile(const std::string& path);
    // Whether a file exists at exactly this name (case ignored, no language folder, no wildcard).
    bool fileExists(const std::string& name);

    // Loaders: one per map (a sound loader serves Sound and SoundByPath); scripts have their own.
    // Register before the first load of that kind.
    void registerLoader(ContentType type, std::shared_ptr<IContentLoader> loader);
    void registerScriptLoader(std::shared_ptr<IContentLoader> loader);

    IContent* getObject(ContentType type, const std::string& key);
    bool hasObject(ContentType type, const std::string& key);
    // Whether a load of this name as this type found no file: its lookup named the file as
    // missing, so a caller given null need not report it again. False for the types cached by
    // their resolved file name, which keep no trace of a miss.
    bool isMissing(ContentType type, const std::string& name);
    // Registers under the current group; false (logged) when the key is taken.
    bool setObject(const std::string& key, const ContentEntry& entry);
    // Removes the entry that holds this object and releases the object through its loader.
    bool removeObject(ContentType type, const IContent* object);

    void PushGroup(const std::string& name);
    // Releases the current group's managed content (GUI skins stay) and pops the group.
    void PopGroup();
    std::string getGroup();

    // The typed loads. The template parameter only lets the caller's complete type take the
    // cast; each returns the cached object or builds one through the registered loader.
    // A 2-D picture that is missing or whose bytes its loader refuses is read and reported once
    // (until its group goes) and null from then on; one refused for want of a renderer, or by
    // the device, is read again at the next request.
    template <class T = Texture>
    T* LoadTexture2D(const std::string& name, bool reducible) {
        return static_cast<T*>(load(ContentType::Texture2D, name, LoadOptions{.reducible = reducible}));
    }
    template <class T = Texture>
    T* LoadTexture3D(const std::string& name, bool reducible) {
        return static_cast<T*>(load(ContentType::Texture, name, LoadOptions{.reducible = reducible}));
    }
    template <class T = Texture>
    T* LoadTextureCubemap(const std::string& name) {
        return static_cast<T*>(load(ContentType::TextureCubemap, name));
    }
    // An empty texture the caller fills; null when the loader makes none (no renderer).
    template <class T = Texture>
    T* CreateTexture(const std::string& name, int textureType) {
        return static_cast<T*>(createContent(textureType == 1 ? ContentType::Texture2D : ContentType::Texture,
                                             name, LoadOptions{.textureType = textureType}));
    }
    template <class T = MOModel>
    T* LoadModel(const std::string& name) {
        return static_cast<T*>(load(ContentType::Model, name));
    }
    // A new model from the model-data cache; not cached, the caller owns it.
    template <class T = MOModel>
    std::unique_ptr<T> CreateModel(const std::string& name) {
        return std::unique_ptr<T>(static_cast<T*>(createFromModelData(false, name).release()));
    }
    template <class T = MOAnimation>
    T* LoadAnimation(const std::string& name) {
        return static_cast<T*>(load(ContentType::Animation, name));
    }
    template <class T = MOMaterial>
    T* LoadMaterial(const std::string& name) {
        return static_cast<T*>(load(ContentType::Material, name));
    }
    template <class T = Sound>
    T* LoadSound(const std::string& name) {
        return static_cast<T*>(load(ContentType::Sound, name));
    }
    template <class T = Sound>
    T* LoadSoundByPath(const std::string& path) {
        return static_cast<T*>(load(ContentType::SoundByPath, path));
    }
    template <class T = GUI::SkinContainer>
    T* LoadSkin(const std::string& name) {
        return static_cast<T*>(load(ContentType::Skin, name));
    }
    // Null when the file is missing: it is looked for (and reported) once, until its group goes.
    template <class T = GUI::Glyphs>
    T* LoadFont(const std::string& name, int pixelSize) {
        return static_cast<T*>(load(ContentType::Font, name, LoadOptions{.pixelSize = pixelSize}));
    }
    // A new script from the model-data cache; not cached, the caller owns it.
    template <class T = Script>
    std::unique_ptr<T> LoadScript(const std::string& name) {
        return std::unique_ptr<T>(static_cast<T*>(createFromModelData(true, name).release()));
    }

    // The untyped forms behind the typed loads.
    IContent* load(ContentType type, const std::string& name, const LoadOptions& options = {});
    IContent* createContent(ContentType type, const std::string& name, const LoadOptions& options);
    std::unique_ptr<IContent> createFromModelData(bool script, const std::string& name);

    // Forgets the model and releases it with what it loaded (materials, textures, animations),
    // which no other live model may use. Null does nothing.
    void UnloadModel(IContent* model);

    // Queues a file name (with extension) for the loader thread.
    void Preload(const std::string& name);

    // Packages are searched in the order added when the file system is not used.
    void addPackage(std::unique_ptr<ResourcePackage> package);
    void setUseFileSystem(bool use);

protected:
    void run() override;

private:
    using PreloadKey = std::pair<ContentType, std::string>;

    std::unique_ptr<ResourceData> findInPackages(const std::string& name);
    std::unique_ptr<ResourceData> resolveAnimation(const std::string& name);
    IContent* takePreloaded(ContentType type, const std::string& key, const std::string& name);
    IContentLoader* loaderFor(ContentType type);
    IContent* loadLocked(ContentType type, const std::string& name, const LoadOptions& options);
    void releaseObject(ContentType type, IContent* object);
    void loadNextQueued();

    std::atomic<bool> useFileSystem_{true};
    std::string root_;
    LocaleManager* locale_;
    FileResolver files_;

    CriticalSection lock_;
    std::array<std::map<std::string, ContentEntry>, kContentTypeCount> maps_;
    std::vector<std::unique_ptr<ResourcePackage>> packages_;
    std::vector<std::string> groups_;
    std::map<std::string, std::unique_ptr<ResourceData>> modelData_;
    std::map<PreloadKey, IContent*> preloadResults_;
    std::deque<std::string> preloadQueue_;
    std::array<std::shared_ptr<IContentLoader>, kContentTypeCount> loaders_;
    std::shared_ptr<IContentLoader> scriptLoader_;

    std::atomic<bool> stopRequested_{false};
    std::atomic<bool> loaderRunning_{false};
};

}  // namespace tesk
