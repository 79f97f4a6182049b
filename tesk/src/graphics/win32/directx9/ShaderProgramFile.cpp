#include "graphics/win32/directx9/ShaderProgramFile.h"

namespace tesk {

namespace {

class Reader {
public:
    explicit Reader(std::string_view bytes) : bytes_(bytes) {}

    bool word(uint32_t& out) {
        if (bytes_.size() - position_ < 4) {
            return false;
        }
        out = 0;
        for (int i = 0; i < 4; ++i) {
            out |= uint32_t(uint8_t(bytes_[position_ + i])) << (8 * i);
        }
        position_ += 4;
        return true;
    }
    bool text(uint32_t length, std::string& out) {
        if (bytes_.size() - position_ < length) {
            return false;
        }
        out.assign(bytes_.substr(position_, length));
        position_ += length;
        return true;
    }
    size_t remaining() const { return bytes_.size() - position_; }

private:
    std::string_view bytes_;
    size_t position_ = 0;
};

void putWord(std::string& out, uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        out.push_back(char((value >> (8 * i)) & 0xFF));
    }
}

}  // namespace

bool ShaderProgramFile::parse(std::string_view bytes, std::string& error) {
    constants.clear();
    program.clear();
    Reader reader(bytes);
    uint32_t count = 0;
    if (!reader.word(count)) {
        error = "no constant count";
        return false;
    }
    // Each record takes at least 20 bytes: a count beyond that is not a count.
    if (count > reader.remaining() / 20) {
        error = "constant count " + std::to_string(int32_t(count)) + " exceeds the file";
        return false;
    }
    constants.resize(count);
    for (ShaderConstantRecord& record : constants) {
        uint32_t type = 0;
        uint32_t length = 0;
        if (!reader.word(type) || !reader.word(record.value) || !reader.word(record.registerCount) ||
            !reader.word(record.startRegister) || !reader.word(length)) {
            error = "constant record cut short";
            return false;
        }
        record.programType = int32_t(type);
        if (length > kMaxNameLength || !reader.text(length, record.name)) {
            error = "constant name of length " + std::to_string(int32_t(length)) + " does not fit";
            return false;
        }
    }
    uint32_t size = 0;
    if (!reader.word(size)) {
        error = "no program size";
        return false;
    }
    if (size > kMaxProgramSize || !reader.text(size, program)) {
        error = "program of size " + std::to_string(int32_t(size)) + " does not fit";
        return false;
    }
    return true;
}

std::string ShaderProgramFile::serialize() const {
    std::string out;
    putWord(out, uint32_t(constants.size()));
    for (const ShaderConstantRecord& record : constants) {
        putWord(out, uint32_t(record.programType));
        putWord(out, record.value);
        putWord(out, record.registerCount);
        putWord(out, record.startRegister);
        putWord(out, uint32_t(record.name.size()));
        out += record.name;
    }
    putWord(out, uint32_t(program.size()));
    out += program;
    return out;
}

}  // namespace tesk
