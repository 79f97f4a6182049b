#pragma once
// A game object's own short names for sounds ("click", "work"), so that it can play them by
// name and stop them all at once. The sounds belong to the content cache and may be shared by
// several banks; a bank never deletes them. Main thread only.
#include <map>
#include <string>

namespace tesk {

class ContentManager;
class Sound;

class SoundBank {
public:
    // Loads through this content manager; null: the game's.
    explicit SoundBank(ContentManager* content = nullptr);
    ~SoundBank();
    SoundBank(const SoundBank&) = delete;
    SoundBank& operator=(const SoundBank&) = delete;

    // Loads the sound by its requested name and keeps it under name (the path when name is
    // empty); false, logged, when the key is taken or no sound comes.
    bool LoadSound(const std::string& path, const std::string& name = "");
    // The same, cached by the resolved file name.
    bool LoadSoundByPath(const std::string& path, const std::string& name = "");
    // Keeps a sound made elsewhere under name (a seam for tests); it must outlive the bank's use
    // of it. False, logged, when the key is taken.
    bool addSound(const std::string& name, Sound& sound);
    // Stops every sound of the bank, in name order.
    void stopAll();

    // The sound kept under name, or null.
    Sound* getSound(const std::string& name) const;
    // Forgets the name; the sound stays in the cache. False when the name is unknown.
    bool removeSound(const std::string& name);
    bool hasSound(const std::string& name) const;
    // Forgets every name; the sounds stay in the cache.
    void clear() { sounds_.clear(); }

private:
    bool add(const std::string& path, const std::string& name, bool byPath);

    ContentManager* content_;
    std::map<std::string, Sound*> sounds_;
};

}  // namespace tesk
