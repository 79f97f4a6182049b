/*
 * Gives loaders one way to read bytes from an open file, a package entry or memory. A file keeps
 * its descriptor and is read through a window, while the other two hold their whole content in
 * buffer_. A constructor that refuses its input returns before it sets source_. The number and
 * string readers go through Read(), which moves position_ by what it delivered. data() turns a
 * file into a memory record, and subResource() and getXmlElement() build on that.
 */
#include "resource/ResourceData.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <unzip.h>

#include <algorithm>
#include <climits>
#include <cstring>

#include <tinyxml2.h>

#include "core/LittleEndian.h"
#include "core/Log.h"
#include "resource/ZipEntry.h"

namespace tesk {

namespace {

struct KindName {
    const char* extension;
    ResourceKind kind;
};

// Extensions are stored without the dot and compared exactly, so a name ending in ".PNG" has no
// kind.
constexpr KindName kKinds[] = {
    {"mob", ResourceKind::Mob},     {"mox", ResourceKind::Mox},     {"cloud", ResourceKind::Cloud},
    {"mobsa", ResourceKind::Mobsa}, {"moxsa", ResourceKind::Moxsa}, {"vobva", ResourceKind::Vobva},
    {"mobva", ResourceKind::Mobva}, {"moxva", ResourceKind::Moxva}, {"png", ResourceKind::Png},
    {"jpg", ResourceKind::Jpg},     {"tga", ResourceKind::Tga},     {"dds", ResourceKind::Dds},
    {"vsh", ResourceKind::Vsh},     {"fsh", ResourceKind::Fsh},     {"gsh", ResourceKind::Gsh},
    {"tsh", ResourceKind::Tsh},     {"wav", ResourceKind::Wav},     {"mp3", ResourceKind::Mp3},
    {"ogg", ResourceKind::Ogg},     {"flac", ResourceKind::Flac},   {"ttf", ResourceKind::Ttf},
    {"otf", ResourceKind::Otf},
};

// Entries are read in pieces so that a size claimed by a damaged archive costs nothing until
// the bytes actually arrive.
constexpr int kPackageChunk = 64 * 1024;

// Models and animations are read a few bytes at a time: a window of the file spares a system
// call per number.
constexpr int kFileWindow = 64 * 1024;

}  // namespace

// Members are initialised in the order of their declaration, so kind_ has to stay declared before
// name_: the move empties the parameter that kindOfName() reads. The other constructors depend on
// this too.
ResourceData::ResourceData(std::string name) : kind_(kindOfName(name)), name_(std::move(name)) {}

ResourceData::ResourceData(std::string name, int fileDescriptor)
    : kind_(kindOfName(name)), name_(std::move(name)) {
    // A negative descriptor gives a record without content and isn't logged here. A valid one
    // belongs to the record from now on: it is closed when refused below, otherwise by
    // closeFile().
    if (fileDescriptor < 0) {
        return;
    }
    struct stat info {};
    // Directories and pipes are refused, since reading relies on a fixed size and on pread() at an
    // offset.
    if (fstat(fileDescriptor, &info) != 0 || !S_ISREG(info.st_mode)) {
        Log::error("ResourceData::ResourceData() '%s' is not a readable file\n", name_);
        ::close(fileDescriptor);
        return;
    }
    // Sizes and positions are kept as int, so a larger file couldn't be addressed.
    if (info.st_size >= INT_MAX) {
        Log::error("ResourceData::ResourceData() '%s' is too large (%lld bytes, at most %d)\n", name_,
                   static_cast<long long>(info.st_size), INT_MAX - 1);
        ::close(fileDescriptor);
        return;
    }
    fd_ = fileDescriptor;
    size_ = static_cast<int>(info.st_size);
    source_ = ResourceSource::File;
}

ResourceData::ResourceData(std::string name, PackageHandle package)
    : kind_(kindOfName(name)), name_(std::move(name)) {
    // Such an entry would otherwise be read as it is stored and fail its check as damaged.
    if (const std::string why = package ? ZipEntry::unsupportedReason(package) : ""; !why.empty()) {
        Log::error(
            "ResourceData::ResourceData() Package entry '%s' is %s, which is not supported: only stored or "
            "deflated entries without encryption are read\n",
            name_, why);
        return;
    }
    // A null package skips the check above and is reported here.
    if (!package || unzOpenCurrentFile(package) != UNZ_OK) {
        Log::error("ResourceData::ResourceData() Can't open package entry '%s'\n", name_);
        return;
    }
    ZipEntry::Sizes sizes;
    bool good = ZipEntry::currentSizes(package, sizes) && sizes.uncompressed < static_cast<uint64_t>(INT_MAX);
    std::string content;
    // An entry of 150000 bytes arrives in pieces of at most 65536, 65536 and 18928 bytes.
    while (good && content.size() < sizes.uncompressed) {
        const size_t want = std::min<uint64_t>(kPackageChunk, sizes.uncompressed - content.size());
        const size_t had = content.size();
        // The string grows by the piece asked for and is cut back below to what really arrived.
        content.resize(had + want);
        const int got = unzReadCurrentFile(package, content.data() + had, static_cast<unsigned>(want));
        // Zero is a failure as well: the entry ended before its stated size.
        if (got <= 0) {
            good = false;
        } else {
            content.resize(had + static_cast<size_t>(got));
        }
    }
    // Closing checks the entry's CRC once it was read whole.
    const int closed = unzCloseCurrentFile(package);
    // The members are set only after this check, so damaged content never becomes readable.
    if (!good || closed != UNZ_OK || content.size() != sizes.uncompressed) {
        Log::error("ResourceData::ResourceData() Package entry '%s' is damaged\n", name_);
        return;
    }
    buffer_ = std::move(content);
    size_ = static_cast<int>(buffer_.size());
    buffered_ = true;
    source_ = ResourceSource::Package;
}

ResourceData::ResourceData(std::string name, std::string content, ResourceKind kind)
    : kind_(kind == ResourceKind::None ? kindOfName(name) : kind), name_(std::move(name)) {
    if (content.size() >= static_cast<size_t>(INT_MAX)) {
        Log::error("ResourceData::ResourceData() Resource '%s' is too large\n", name_);
        return;
    }
    buffer_ = std::move(content);
    size_ = static_cast<int>(buffer_.size());
    buffered_ = true;
    source_ = ResourceSource::Memory;
}

ResourceData::~ResourceData() {
    closeFile();
}

ResourceKind ResourceData::kindOfName(const std::string& name) {
    const size_t dot = name.rfind('.');
    if (dot == std::string::npos) {
        // The text after the last dot decides. "v1.2/tree" yields "2/tree", which matches no entry
        // and so has no kind either.
        return ResourceKind::None;
    }
    const std::string extension = name.substr(dot + 1);
    for (const KindName& entry : kKinds) {
        if (extension == entry.extension) {
            return entry.kind;
        }
    }
    return ResourceKind::None;
}

bool ResourceData::isOpen() const {
    switch (source_) {
        case ResourceSource::File:
            return fd_ >= 0;
        case ResourceSource::Package:
        case ResourceSource::Memory:
            // An empty buffer still counts as open; reading it to the end gives 0 bytes, not an
            // error.
            return buffered_;
        case ResourceSource::None:
            break;
    }
    return false;
}

bool ResourceData::isAnimation() const {
    // This depends on the order of the enumerators: the animation kinds must stay together between
    // Mobsa and Moxva, with no other kind among them.
    const int kind = static_cast<int>(kind_);
    return kind >= static_cast<int>(ResourceKind::Mobsa) && kind <= static_cast<int>(ResourceKind::Moxva);
}

void ResourceData::closeFile() {
    if (fd_ >= 0) {
        ::close(fd_);
        // Marks the descriptor as gone, so that the destructor doesn't close it again after data()
        // has.
        fd_ = -1;
    }
}

// Returns the number of bytes delivered or -1, and a count of -1 asks for the rest. The sources
// differ at the end: with 2 bytes left and 4 asked for, a file or package entry gives 2, while a
// memory record logs an error, gives -1 and stays where it was.
int ResourceData::Read(void* destination, int count) {
    if (!isOpen()) {
        return -1;
    }
    if (count < -1) {
        Log::error("ResourceData::Read() Invalid byte count %d in '%s'\n", count, name_);
        return -1;
    }
    const int position = tell();
    if (position < 0) {
        return -1;
    }
    const int remaining = size_ - std::min(position, size_);
    if (count == -1) {
        count = remaining;
    }
    // Tested before the destination, so a null pointer is fine when there is nothing to copy.
    if (count == 0) {
        return 0;
    }
    if (!destination) {
        Log::error("ResourceData::Read() Destination or source buffer is NULL\n");
        return -1;
    }
    if (source_ == ResourceSource::File) {
        const int done = readFile(static_cast<char*>(destination), count);
        if (done > 0) {
            // readFile() doesn't move the position itself, so it is advanced here by what was
            // delivered.
            position_ += done;
        }
        return done;
    }
    if (count > remaining) {
        if (source_ == ResourceSource::Package) {
            count = remaining;
        } else {
            Log::error("ResourceData::Read() Buffer overflow\n");
            return -1;
        }
    }
    std::memcpy(destination, buffer_.data() + position_, static_cast<size_t>(count));
    position_ += count;
    return count;
}

// Origin 0 counts from the start and 1 from the current position; with another value the position
// is returned unchanged. The end itself is a valid target, and a refused target leaves the
// position alone.
int ResourceData::seek(int offset, int origin) {
    if (!isOpen()) {
        return -1;
    }
    const int position = tell();
    // Kept in 64 bits so that position plus offset can't overflow before the range check.
    int64_t target;
    if (origin == 0) {
        target = offset;
    } else if (origin == 1) {
        target = static_cast<int64_t>(position) + offset;
    } else {
        return position;
    }
    if (target < 0 || target > size_) {
        Log::error("ResourceData::seek() Position %d is outside '%s' (%d bytes)\n", target, name_, size_);
        return -1;
    }
    position_ = static_cast<int>(target);
    return position_;
}

int ResourceData::tell() const {
    if (!isOpen()) {
        return -1;
    }
    return position_;
}

// Copies from the window where it covers the position and refills it where it doesn't. With the
// window over bytes 0 to 65535, a read of 4 bytes at 65534 takes 2 from it, refills at 65536 and
// takes the other 2. The result is -1 only if pread() failed before a byte was delivered;
// otherwise it is the count so far.
int ResourceData::readFile(char* destination, int count) {
    int done = 0;
    while (done < count) {
        const int at = position_ + done;
        const int inWindow = at - windowStart_;
        if (inWindow >= 0 && inWindow < static_cast<int>(window_.size())) {
            const int take = std::min(count - done, static_cast<int>(window_.size()) - inWindow);
            std::memcpy(destination + done, window_.data() + inWindow, static_cast<size_t>(take));
            done += take;
            continue;
        }
        if (count - done >= kFileWindow) {
            // Large pieces go straight to their destination rather than through the window.
            const ssize_t got = ::pread(fd_, destination + done, static_cast<size_t>(count - done), at);
            if (got <= 0) {
                return got < 0 && done == 0 ? -1 : done;
            }
            // The window still matches windowStart_, because neither was touched.
            done += static_cast<int>(got);
            continue;
        }
        window_.resize(kFileWindow);
        const ssize_t got = ::pread(fd_, window_.data(), window_.size(), at);
        // Cut to what arrived, so that after a failure or at the end of the file no old bytes can
        // be taken for new ones.
        window_.resize(got > 0 ? static_cast<size_t>(got) : 0);
        windowStart_ = at;
        if (got <= 0) {
            return got < 0 && done == 0 ? -1 : done;
        }
    }
    return done;
}

bool ResourceData::haveBytes(int count) const {
    const int position = tell();
    // Subtracting from the size instead of adding to the position keeps a huge count from
    // overflowing.
    return position >= 0 && count >= 0 && count <= size_ - std::min(position, size_);
}

bool ResourceData::readU8(uint8_t& out) {
    if (Read(&out, 1) != 1) {
        // A failed read gives zero, so a caller that skips the result still has a defined value.
        // The wider readers do the same.
        out = 0;
        return false;
    }
    return true;
}

bool ResourceData::readU16(uint16_t& out) {
    uint8_t bytes[2];
    if (Read(bytes, 2) != 2) {
        out = 0;
        return false;
    }
    // The low byte comes first whatever the host's order: bytes 01 02 give 513.
    out = le::loadU16(bytes);
    return true;
}

bool ResourceData::readU32(uint32_t& out) {
    uint8_t bytes[4];
    if (Read(bytes, 4) != 4) {
        out = 0;
        return false;
    }
    out = le::loadU32(bytes);
    return true;
}

bool ResourceData::readBytes(void* out, int count) {
    if (count < 0 || (count > 0 && !out)) {
        Log::error("ResourceData::readBytes() Invalid byte count %d in '%s'\n", count, name_);
        return false;
    }
    if (Read(out, count) != count) {
        if (count > 0) {
            // Text read into a character buffer then looks empty after a failure. With a count of
            // 0 the pointer may be null and isn't touched.
            static_cast<char*>(out)[0] = 0;
        }
        return false;
    }
    return true;
}

// Reads a 32-bit length and then that many characters.
bool ResourceData::readString(std::string& out) {
    uint32_t stored = 0;
    if (!readU32(stored)) {
        return false;
    }
    const int length = static_cast<int32_t>(stored);
    // A length of zero or below succeeds and leaves out as it was, so a caller that reuses a
    // string must clear it first.
    if (length <= 0) {
        return true;
    }
    // Checked before the string is allocated, so that a damaged length can't ask for gigabytes.
    if (!haveBytes(length)) {
        Log::error("ResourceData::readString() String of %d bytes runs past the end of '%s'\n", length,
                   name_);
        return false;
    }
    std::string text(static_cast<size_t>(length), '\0');
    if (Read(text.data(), length) != length) {
        return false;
    }
    // out changes only once the whole string has been read.
    out = std::move(text);
    return true;
}

// Returns the whole content from its first byte, whatever the read position, with a zero after the
// last one. The pointer stays good for as long as buffer_ is left alone. For a file this is a
// lasting change: it is read in full, closed and treated as memory from then on.
const char* ResourceData::data() {
    switch (source_) {
        case ResourceSource::None:
            return nullptr;
        case ResourceSource::Package:
        case ResourceSource::Memory:
            return buffered_ ? buffer_.c_str() : nullptr;
        case ResourceSource::File:
            break;
    }
    if (fd_ < 0) {
        return nullptr;
    }
    // Taken while the file is still open, as tell() gives -1 once the descriptor is closed.
    const int position = tell();
    std::string content(static_cast<size_t>(size_), '\0');
    size_t done = 0;
    while (done < content.size()) {
        const ssize_t got =
            ::pread(fd_, content.data() + done, content.size() - done, static_cast<off_t>(done));
        if (got <= 0) {
            break;
        }
        done += static_cast<size_t>(got);
    }
    if (done < content.size()) {
        // The missing tail stays zero rather than undefined.
        Log::error("ResourceData::data() Resource reading errror.\n");
    }
    closeFile();
    window_.clear();
    buffer_ = std::move(content);
    buffered_ = true;
    // Has to change along with the buffer, because isOpen() would otherwise look at the closed
    // descriptor.
    source_ = ResourceSource::Memory;
    // Reading goes on where it stood before the change.
    position_ = std::clamp(position, 0, size_);
    return buffer_.c_str();
}

// Copies a range into a record of its own, with its own position; a length of -1 means up to the
// end. In a record of 100 bytes, offset 40 gives 60 bytes with -1, and bytes 40 to 59 with a
// length of 20. A range that doesn't fit gives a record with just the name, not a null pointer.
std::unique_ptr<ResourceData> ResourceData::subResource(int offset, int length, ResourceKind kind) {
    // Added in 64 bits, so that a large offset and length can't wrap around and pass the check.
    const int64_t end = length == -1 ? offset : static_cast<int64_t>(offset) + length;
    if (offset < 0 || length < -1 || end > size_ || !data()) {
        return std::make_unique<ResourceData>(name_);
    }
    const int count = length == -1 ? size_ - offset : length;
    return std::make_unique<ResourceData>(
        name_, buffer_.substr(static_cast<size_t>(offset), static_cast<size_t>(count)), kind);
}

// Parses the content on the first call and afterwards returns the top of the element stack. The
// elements belong to document_, so they are valid no longer than this record.
tinyxml2::XMLElement* ResourceData::getXmlElement() {
    if (xmlFailed_) {
        return nullptr;
    }
    if (!document_) {
        document_ = std::make_unique<tinyxml2::XMLDocument>(true, tinyxml2::COLLAPSE_WHITESPACE);
        const char* text = data();
        const tinyxml2::XMLError result =
            text ? document_->Parse(text, static_cast<size_t>(size_)) : tinyxml2::XML_ERROR_FILE_READ_ERROR;
        tinyxml2::XMLElement* root =
            result == tinyxml2::XML_SUCCESS ? document_->FirstChildElement() : nullptr;
        if (!root) {
            Log::error("%s:%i %s\n", name_, text ? document_->ErrorLineNum() : 0,
                       text ? document_->ErrorStr() : "no content");
            // Remembered so that later calls return at once without parsing and logging again.
            xmlFailed_ = true;
            return nullptr;
        }
        elements_.push_back(root);
    }
    return elements_.empty() ? nullptr : elements_.back();
}

void ResourceData::pushXmlElement(tinyxml2::XMLElement* element) {
    // Asking for the current element first makes sure that the root lies at the bottom of the
    // stack. A null element isn't pushed, so the caller mustn't pop for it.
    if (!getXmlElement() || !element) {
        return;
    }
    elements_.push_back(element);
}

void ResourceData::popXmlElement() {
    // The root stays, so an extra pop can't leave the stack empty.
    if (elements_.size() > 1) {
        elements_.pop_back();
    }
}

}  // namespace tesk
