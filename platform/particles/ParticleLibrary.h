#pragma once
// A particle library: folders of emitter definitions, read from and written to our ".ptc"
// XML form. The library owns its folders and definitions.
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "platform/particles/EmitterDefinition.h"

namespace tesk::particles {

class ParticleLibrary {
public:
    struct Folder {
        std::string name;
        std::vector<Folder> folders;
        std::vector<std::shared_ptr<const EmitterDefinition>> emitters;
    };

    // False when the bytes are no library or an emitter lacks or spoils a field; the library
    // is then left empty and fault() says why. Logs nothing: the caller knows the file's name.
    bool parse(const char* data, size_t size);
    // Why the last parse refused the bytes; "" after a parse that took them.
    const std::string& fault() const { return fault_; }
    std::string toXml() const;

    Folder& root() { return root_; }
    const Folder& root() const { return root_; }
    // The first definition of that name anywhere in the library, or null.
    std::shared_ptr<const EmitterDefinition> find(const std::string& name) const;
    // Distinct texture names in first-use order.
    std::vector<std::string> textures() const;

private:
    Folder root_;
    std::string fault_;
};

}  // namespace tesk::particles
