#pragma once
// One zip archive of content, read with minizip. The content manager asks its packages for a
// name when it does not use the file system; an entry is handed out as a package record that
// holds the whole uncompressed entry, so records of one package stay independent.
// Not for two threads at once: the content manager calls it under its content lock.
#include <memory>
#include <string>

#include "resource/ResourceData.h"

namespace tesk {

class ResourcePackage {
public:
    ResourcePackage() = default;
    ~ResourcePackage();
    ResourcePackage(const ResourcePackage&) = delete;
    ResourcePackage& operator=(const ResourcePackage&) = delete;

    // Opens the archive (closing an open one first), an archive of no entries included; false
    // (logged) when it cannot be read.
    bool open(const std::string& path);
    // Reads every entry's information; false (logged) at the first entry that cannot be read.
    bool list();
    void close();
    bool isOpen() const { return archive_ != nullptr || empty_; }
    const std::string& getName() const { return name_; }

    // Whether the archive holds this entry (case-sensitive, any length; logged when not).
    bool locate(const std::string& name);
    // A package record for the entry, or a name-only record (logged) when there is none.
    std::unique_ptr<ResourceData> openEntry(const std::string& name);

private:
    std::string name_;
    void* archive_ = nullptr;
    // An archive of no entries, which minizip does not open.
    bool empty_ = false;
};

}  // namespace tesk
