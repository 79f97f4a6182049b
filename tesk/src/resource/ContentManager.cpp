/*
 * Finds content files, turns them into objects through the loader registered for their type, and
 * keeps the results in one map per type. A request enters through load, which first looks at what
 * the loader thread has parked; loadLocked then goes by the type's TypeRule to choose the map key,
 * when to look for the file and whether to remember a failure. Callers and the loader thread share
 * the maps, the group stack and the preload state under lock_. Methods holding lock_ call others
 * that take it again, so it must stay re-entrant.
 */
#include "resource/ContentManager.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "core/Log.h"
#include "core/ScopedLock.h"
#include "resource/LocaleManager.h"
#include "resource/ResourcePackage.h"

namespace tesk {

namespace {

constexpr auto kLoaderPeriod = std::chrono::milliseconds(3);

// Which key a type's map uses.
enum class KeyRule { KeyOfName, ResolvedName, NameAsGiven };

struct TypeRule {
    KeyRule key;
    bool named;             // the object takes its map key as its name
    bool needsOpen;         // no object from a missing file
    bool preloadAware;      // the loader thread's results are looked at first
    bool remembersMissing;  // a missing file is kept as an empty entry: looked for and reported once
    bool remembersRefused;  // so is a file whose bytes the loader refused
};

TypeRule ruleOf(ContentType type) {
    switch (type) {
        // Pictures and sounds are asked for again and again (each frame, each button, each
        // layout that shows the same picture): a missing or damaged one must not be read, and
        // reported, each time.
        case ContentType::Texture2D:
            return {KeyRule::KeyOfName, true, false, false, true, true};
        case ContentType::Material:
        case ContentType::Skin:
            return {KeyRule::KeyOfName, true, false, false, false, false};
        case ContentType::Texture:
        case ContentType::TextureCubemap:
            return {KeyRule::ResolvedName, false, false, false, false, false};
        case ContentType::Model:
            return {KeyRule::KeyOfName, true, false, true, false, false};
        case ContentType::Animation:
            return {KeyRule::KeyOfName, true, true, true, false, false};
        case ContentType::Sound:
            return {KeyRule::KeyOfName, false, true, false, true, false};
        case ContentType::SoundByPath:
            return {KeyRule::ResolvedName, false, true, false, false, false};
        case ContentType::Font:
            // Every skin state with a font of its own asks for its file at its own size.
            return {KeyRule::NameAsGiven, true, true, false, true, false};
    }
    return {KeyRule::KeyOfName, false, false, false, false, false};
}

std::string withoutPrefix(const std::string& name) {
    const size_t bang = name.find('!');
    return bang == std::string::npos ? name : name.substr(bang + 1);
}

std::string withForwardSlashes(std::string name) {
    for (char& c : name) {
        if (c == '\\') {
            c = '/';
        }
    }
    return name;
}

bool validType(ContentType type) {
    const int index = static_cast<int>(type);
    return index >= 0 && index < kContentTypeCount;
}

std::atomic<ContentManager*> scopedInstance{nullptr};

}  // namespace

ContentManager* ContentManager::getInstance() {
    if (ContentManager* scoped = scopedInstance.load()) {
        return scoped;
    }
    static ContentManager* instance = new ContentManager(Settings{"", LocaleManager::getInstance(), true});
    return instance;
}

ContentManager::InstanceScope::InstanceScope(ContentManager& manager) {
    scopedInstance.store(&manager);
}

// Sets null instead of restoring what was there before, which is why scopes can't nest: the end of
// an inner one would end the outer one too.
ContentManager::InstanceScope::~InstanceScope() {
    scopedInstance.store(nullptr);
}

// files_ is built from root_, as settings.root has been moved away by then, so root_ must stay
// declared before files_. The group "main" is pushed before the loader thread starts, so what that
// thread loads has a group to belong to.
ContentManager::ContentManager(Settings settings)
    : root_(std::move(settings.root)), locale_(settings.locale), files_(root_) {
    groups_.push_back("main");
    if (settings.startLoader) {
        // Set before start(), not by run(): a destructor that comes before the thread's first step
        // would otherwise see false and not wait.
        loaderRunning_ = true;
        start();
    }
}

// Waits for run() to leave its loop before anything is torn down, as that thread uses the maps and
// loaders; a load in progress is finished first.
ContentManager::~ContentManager() {
    stopRequested_ = true;
    while (loaderRunning_.load()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ScopedLock lock(lock_);
    preloadResults_.clear();
    for (int index = 0; index < kContentTypeCount; ++index) {
        auto entries = std::move(maps_[static_cast<size_t>(index)]);
        for (auto& [key, entry] : entries) {
            if (entry.object && entry.object->isManaged()) {
                releaseObject(static_cast<ContentType>(index), entry.object);
            }
        }
    }
}

// "pkg!store/tree.lod.mob" gives "store/tree.lod": the prefix goes first, then the last extension
// only. Slashes and case stay as they are, so "store\tree" and "store/tree" are two keys.
std::string ContentManager::keyOf(const std::string& name) {
    std::string key = withoutPrefix(name);
    const size_t dot = key.rfind('.');
    if (dot != std::string::npos) {
        key.erase(dot);
    }
    return key;
}

// Tries the exact name, then the name in the language folder, then the name as a prefix, so a file
// that exists just as asked for wins over its localised form. With the file system off, only the
// packages are searched. Callers learn of a miss from isOpen().
std::unique_ptr<ResourceData> ContentManager::FindResource(const std::string& name) {
    const std::string wanted = withForwardSlashes(withoutPrefix(name));
    if (!useFileSystem_) {
        return findInPackages(wanted);
    }
    const std::string exact = files_.findExact(wanted);
    if (!exact.empty()) {
        return LoadFromFile(exact);
    }
    int error = FileResolver::kFileNotFound;
    const std::string language = locale_ ? locale_->getLanguage() : std::string();
    const size_t store = wanted.find("store/");
    if (!language.empty() && store != std::string::npos) {
        std::string localised = wanted;
        // "store/" has six characters, so with language "en" the name "store/ui/logo" becomes
        // "store/en/ui/logo".
        localised.insert(store + 6, language + "/");
        const std::string found = files_.findPrefix(localised, error);
        if (!found.empty()) {
            return LoadFromFile(found);
        }
    }
    const std::string found = files_.findPrefix(wanted, error);
    if (!found.empty()) {
        return LoadFromFile(found);
    }
    Log::warning("ContentManager::FindResource() Can't locate resource '%s' error #%d\n", name, error);
    return std::make_unique<ResourceData>(name);
}

std::unique_ptr<ResourceData> ContentManager::LoadFromFile(const std::string& path) {
    const std::string full = files_.fullPath(withForwardSlashes(path));
    const int fd = ::open(full.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat info {};
    // open() succeeds on a folder too, so the regular-file test is what turns one away. The
    // descriptor is then closed here, while on success it goes to the record.
    if (fd < 0 || fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        if (fd >= 0) {
            ::close(fd);
        }
        Log::error("ContentManager::LoadFromFile() Can't open file '%s'\n", path);
        return std::make_unique<ResourceData>(path);
    }
    return std::make_unique<ResourceData>(path, fd);
}

bool ContentManager::fileExists(const std::string& name) {
    return !files_.findExact(withoutPrefix(name)).empty();
}

std::unique_ptr<ResourceData> ContentManager::findInPackages(const std::string& name) {
    ScopedLock lock(lock_);
    for (const auto& package : packages_) {
        if (package->locate(name)) {
            return package->openEntry(name);
        }
    }
    return std::make_unique<ResourceData>(name);
}

void ContentManager::registerLoader(ContentType type, std::shared_ptr<IContentLoader> loader) {
    if (!validType(type)) {
        Log::error("ContentManager::registerLoader() Unknown content type %d\n", type);
        return;
    }
    ScopedLock lock(lock_);
    loaders_[static_cast<size_t>(type)] = std::move(loader);
}

void ContentManager::registerScriptLoader(std::shared_ptr<IContentLoader> loader) {
    ScopedLock lock(lock_);
    scriptLoader_ = std::move(loader);
}

IContentLoader* ContentManager::loaderFor(ContentType type) {
    return validType(type) ? loaders_[static_cast<size_t>(type)].get() : nullptr;
}

IContent* ContentManager::getObject(ContentType type, const std::string& key) {
    if (!validType(type)) {
        return nullptr;
    }
    ScopedLock lock(lock_);
    const auto& map = maps_[static_cast<size_t>(type)];
    const auto found = map.find(key);
    return found == map.end() ? nullptr : found->second.object;
}

bool ContentManager::hasObject(ContentType type, const std::string& key) {
    if (!validType(type)) {
        return false;
    }
    ScopedLock lock(lock_);
    return maps_[static_cast<size_t>(type)].count(key) != 0;
}

bool ContentManager::isMissing(ContentType type, const std::string& name) {
    if (!validType(type) || ruleOf(type).key == KeyRule::ResolvedName) {
        return false;
    }
    const std::string key = ruleOf(type).key == KeyRule::KeyOfName ? keyOf(name) : name;
    ScopedLock lock(lock_);
    const auto& map = maps_[static_cast<size_t>(type)];
    const auto found = map.find(key);
    // A refused file also leaves an entry without an object, but with missing false, so it doesn't
    // count here.
    return found != map.end() && found->second.object == nullptr && found->second.missing;
}

// The first entry under a key stays, and after a refusal the manager holds no pointer to the new
// object. The group given in entry is ignored and replaced by the current one.
bool ContentManager::setObject(const std::string& key, const ContentEntry& entry) {
    if (!validType(entry.type)) {
        Log::error("ContentManager::setObject() Unknown content type %d\n", entry.type);
        return false;
    }
    ScopedLock lock(lock_);
    auto& map = maps_[static_cast<size_t>(entry.type)];
    if (map.count(key) != 0) {
        Log::warning("ContentManager::setObject() Object '%s' rewrite attempt\n", key);
        return false;
    }
    ContentEntry stored = entry;
    stored.group = groups_.empty() ? std::string() : groups_.back();
    map.emplace(key, std::move(stored));
    return true;
}

bool ContentManager::removeObject(ContentType type, const IContent* object) {
    if (!validType(type) || !object) {
        return false;
    }
    ScopedLock lock(lock_);
    auto& map = maps_[static_cast<size_t>(type)];
    for (auto it = map.begin(); it != map.end(); ++it) {
        if (it->second.object == object) {
            IContent* found = it->second.object;
            map.erase(it);
            // A parked pointer to the object must go too, or the next load would hand out
            // something already released.
            std::erase_if(preloadResults_, [found](const auto& item) { return item.second == found; });
            releaseObject(type, found);
            return true;
        }
    }
    return false;
}

// Uses the loader registered now, which needn't be the one that built the object: replacing a
// loader while its objects are cached leaves their release to the new one.
void ContentManager::releaseObject(ContentType type, IContent* object) {
    if (IContentLoader* loader = loaderFor(type)) {
        loader->release(object);
    } else {
        delete object;
    }
}

void ContentManager::PushGroup(const std::string& name) {
    ScopedLock lock(lock_);
    groups_.push_back(name);
}

std::string ContentManager::getGroup() {
    ScopedLock lock(lock_);
    return groups_.empty() ? std::string() : groups_.back();
}

// With groups "main" and "level", a pop releases managed objects registered under "level" and
// keeps those under "main". Entries are unlinked under lock_ and released after it, so no load can
// be handed an object on its way out.
void ContentManager::PopGroup() {
    std::vector<std::pair<ContentType, IContent*>> released;
    {
        ScopedLock lock(lock_);
        // Parked results are second pointers to objects in the maps. Dropping them all loses
        // nothing: an object that survives the pop is still found through its map.
        preloadResults_.clear();
        const std::string current = groups_.empty() ? std::string() : groups_.back();
        for (int index = 0; index < kContentTypeCount; ++index) {
            const auto type = static_cast<ContentType>(index);
            if (index == 10 || type == ContentType::Skin) {
                continue;
            }
            auto& map = maps_[static_cast<size_t>(index)];
            for (auto it = map.begin(); it != map.end();) {
                const ContentEntry& entry = it->second;
                // An unmanaged object's entry goes whatever its group, and the object itself is
                // left unreleased.
                if (entry.object && !entry.object->isManaged()) {
                    it = map.erase(it);
                } else if (entry.group != current) {
                    ++it;
                } else {
                    // An entry without an object goes as well, so after the pop a missing or
                    // refused file is looked for again.
                    if (entry.object) {
                        released.emplace_back(type, entry.object);
                    }
                    it = map.erase(it);
                }
            }
        }
        if (!groups_.empty()) {
            groups_.pop_back();
        }
    }
    // Nothing refers to these any more; their release may take other locks (the sound manager's).
    for (const auto& [type, object] : released) {
        releaseObject(type, object);
    }
}

// Hands out each parked result once; the object stays in its map, where later loads find it.
IContent* ContentManager::takePreloaded(ContentType type, const std::string& key, const std::string& name) {
    if (preloadResults_.empty()) {
        return nullptr;
    }
    const auto found = preloadResults_.find({type, key});
    if (found == preloadResults_.end()) {
        return nullptr;
    }
    IContent* object = found->second;
    preloadResults_.erase(found);
    Log::warning("Get resource from preload list:%s \n", name);
    return object;
}

// Only the first letter of the extension changes: "store/run.mobva" is tried again as
// "store/run.vobva". The dot is looked for after the last slash, so one in a folder name isn't
// mistaken for it. Without an extension the first, unopened record comes back.
std::unique_ptr<ResourceData> ContentManager::resolveAnimation(const std::string& name) {
    auto record = FindResource(name);
    if (record->isOpen()) {
        return record;
    }
    // A missing ".mobva" may exist in its half-precision form ".vobva".
    std::string other = name;
    const size_t lastSlash = other.find_last_of("/\\");
    const size_t dot = other.find('.', lastSlash == std::string::npos ? 0 : lastSlash + 1);
    if (dot == std::string::npos || dot + 1 >= other.size()) {
        return record;
    }
    other[dot + 1] = 'v';
    return FindResource(other);
}

// lock_ is held while the file is read and the object built, so a request for something the loader
// thread is working on waits and then finds it ready, instead of building it twice.
IContent* ContentManager::load(ContentType type, const std::string& name, const LoadOptions& options) {
    ScopedLock lock(lock_);
    if (ruleOf(type).preloadAware) {
        if (IContent* object = takePreloaded(type, keyOf(name), name)) {
            return object;
        }
    }
    return loadLocked(type, name, options);
}

// The caller must hold lock_. Types keyed by name are looked up before any file is touched; types
// keyed by resolved name need their file found first, even when the object is cached.
IContent* ContentManager::loadLocked(ContentType type, const std::string& name, const LoadOptions& options) {
    IContentLoader* loader = loaderFor(type);
    if (!loader) {
        Log::error("ContentManager::load() No loader for content type %d, can't load '%s'\n", type, name);
        return nullptr;
    }
    const TypeRule rule = ruleOf(type);
    auto& map = maps_[static_cast<size_t>(type)];
    std::string key = rule.key == KeyRule::KeyOfName ? keyOf(name) : name;
    if (rule.key != KeyRule::ResolvedName) {
        const auto cached = map.find(key);
        // An entry without an object matches at once and gives null. One whose object doesn't
        // serve the options falls through to the rebuild below, once its file has been opened
        // again.
        if (cached != map.end() &&
            (!cached->second.object || loader->serves(*cached->second.object, options))) {
            return cached->second.object;
        }
    }
    std::unique_ptr<ResourceData> record =
        type == ContentType::Animation ? resolveAnimation(name) : FindResource(name);
    // The found file names the entry, so "store/sky" and "store/sky.dds" share one object when
    // both lead to the same file.
    if (rule.key == KeyRule::ResolvedName) {
        key = record->getName();
        const auto cached = map.find(key);
        if (cached != map.end()) {
            return cached->second.object;
        }
    }
    if (type == ContentType::Animation && (!record->isOpen() || !record->isAnimation())) {
        Log::error("ContentManager::LoadAnimation() Can't load animation from resource '%s'\n",
                   record->getName());
        return nullptr;
    }
    if (rule.needsOpen && !record->isOpen()) {
        if (rule.remembersMissing) {
            setObject(key, ContentEntry{type, nullptr, std::string(), true});
        }
        return nullptr;
    }
    const auto cached = map.find(key);
    if (cached != map.end() && cached->second.object) {
        // Cached but not good enough for this request (a font at a larger size): rebuilt in place.
        loader->rebuild(*cached->second.object, *record, options);
        return cached->second.object;
    }
    IContent* object = loader->load(*record, options);
    if (!object) {
        // Types without needsOpen get here even with an unopened record: their loader is asked
        // first, and the miss is noted only once it gives null.
        if (rule.remembersMissing && !record->isOpen()) {
            setObject(key, ContentEntry{type, nullptr, std::string(), true});
        } else if (rule.remembersRefused && record->isOpen() && loader->refusedTheBytes()) {
            // The refusal was reported with the file's name; the same bytes fare no better later.
            setObject(key, ContentEntry{type, nullptr, std::string()});
        }
        if (type == ContentType::Animation) {
            Log::error("ContentManager::LoadAnimation() Animation '%s' loading failed\n", record->getName());
        }
        return nullptr;
    }
    // UnloadModel finds a model's entry by this name, so it has to equal the map key.
    if (rule.named) {
        object->setName(key);
    }
    setObject(key, ContentEntry{type, object, std::string()});
    return object;
}

IContent* ContentManager::createContent(ContentType type, const std::string& name,
                                        const LoadOptions& options) {
    ScopedLock lock(lock_);
    IContentLoader* loader = loaderFor(type);
    if (!loader) {
        Log::error("ContentManager::CreateTexture() No loader for content type %d, can't create '%s'\n", type,
                   name);
        return nullptr;
    }
    if (IContent* cached = getObject(type, name)) {
        return cached;
    }
    IContent* object = loader->create(name, options);
    if (!object) {
        return nullptr;
    }
    object->setName(keyOf(name));
    setObject(name, ContentEntry{type, object, std::string()});
    return object;
}

// The record stays in modelData_ outside the groups, so a PopGroup doesn't drop it and further
// objects of that name are built without another FindResource.
std::unique_ptr<IContent> ContentManager::createFromModelData(bool script, const std::string& name) {
    ScopedLock lock(lock_);
    IContentLoader* loader = script ? scriptLoader_.get() : loaderFor(ContentType::Model);
    if (!loader) {
        Log::error("ContentManager::createFromModelData() No loader for '%s'\n", name);
        return nullptr;
    }
    const std::string key = keyOf(name);
    auto found = modelData_.find(key);
    if (found == modelData_.end()) {
        auto record = FindResource(key);
        record->data();
        found = modelData_.emplace(key, std::move(record)).first;
    } else {
        // The previous load has moved the record's position; the next one has to start at the
        // beginning.
        found->second->seek(0, 0);
    }
    return std::unique_ptr<IContent>(loader->load(*found->second, LoadOptions{}));
}

// The order matters: the entry goes first, so no load can return the model any more; then the
// loader unloads its dependencies while the model still exists to be asked about them; the model
// itself goes last.
void ContentManager::UnloadModel(IContent* model) {
    if (!model) {
        return;
    }
    ScopedLock lock(lock_);
    auto& map = maps_[static_cast<size_t>(ContentType::Model)];
    const auto found = map.find(model->getName());
    if (found == map.end() || found->second.object != model) {
        return;
    }
    map.erase(found);
    std::erase_if(preloadResults_, [model](const auto& item) { return item.second == model; });
    IContentLoader* loader = loaderFor(ContentType::Model);
    if (loader) {
        loader->unloadDependencies(*model, *this);
    }
    releaseObject(ContentType::Model, model);
}

// The object joins the group current when the loader thread gets to the name, not the one current
// at this call.
void ContentManager::Preload(const std::string& name) {
    ScopedLock lock(lock_);
    Log::warning("To preload:%s \n", name);
    preloadQueue_.push_back(name);
}

void ContentManager::addPackage(std::unique_ptr<ResourcePackage> package) {
    if (!package) {
        return;
    }
    ScopedLock lock(lock_);
    packages_.push_back(std::move(package));
}

void ContentManager::setUseFileSystem(bool use) {
    useFileSystem_ = use;
}

void ContentManager::loadNextQueued() {
    ScopedLock lock(lock_);
    if (preloadQueue_.empty()) {
        return;
    }
    const std::string name = preloadQueue_.front();
    preloadQueue_.pop_front();
    // Checked first, so that a missing file is dropped before FindResource would log it.
    if (!fileExists(name)) {
        return;
    }
    ContentType type;
    // ".mobva" also contains ".mob", so it has to be tested first, or such a file would be loaded
    // as a model.
    if (name.find(".mobva") != std::string::npos) {
        type = ContentType::Animation;
    } else if (name.find(".mob") != std::string::npos) {
        type = ContentType::Model;
    } else {
        return;
    }
    // Parked in the same lock hold as the load, so a PopGroup can never slip in between.
    if (IContent* object = loadLocked(type, name, LoadOptions{})) {
        preloadResults_[{type, keyOf(name)}] = object;
    }
}

void ContentManager::run() {
    while (!stopRequested_.load()) {
        loadNextQueued();
        std::this_thread::sleep_for(kLoaderPeriod);
    }
    // Has to stay the last use of the manager in run(): the destructor goes on as soon as it reads
    // false.
    loaderRunning_.store(false);
}

}  // namespace tesk
