/*
 * Converts between the bytes of a compiled shader program and the constants and program fields, in
 * both directions. Both methods walk the fields in the same order, so a change to one must be
 * matched in the other. Only parse checks the limits; serialize writes names and program at
 * whatever size they have.
 */
#include "graphics/win32/directx9/ShaderProgramFile.h"

#include "core/LittleEndian.h"

namespace tesk {

// Stops at the first field that fails and keeps the records read so far, so the contents count
// only after true. Bytes after the program are not looked at.
bool ShaderProgramFile::parse(std::string_view bytes, std::string& error) {
    constants.clear();
    program.clear();
    le::ByteReader reader(bytes.data(), bytes.size());
    uint32_t count = 0;
    if (!reader.u32(count)) {
        error = "no constant count";
        return false;
    }
    // Each record takes at least 20 bytes: a count beyond that is not a count.
    if (count > reader.remaining() / 20) {
        // Printed as signed: a count of 0xFFFFFFFF reads as -1.
        error = "constant count " + std::to_string(int32_t(count)) + " exceeds the file";
        return false;
    }
    // Sized only after the check, which bounds the allocation by the file: with 59 bytes left, at
    // most 2 records get here.
    constants.resize(count);
    for (ShaderConstantRecord& record : constants) {
        uint32_t type = 0;
        uint32_t length = 0;
        if (!reader.u32(type) || !reader.u32(record.value) || !reader.u32(record.registerCount) ||
            !reader.u32(record.startRegister) || !reader.u32(length)) {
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
    if (!reader.u32(size)) {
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
    le::appendU32(out, uint32_t(constants.size()));
    for (const ShaderConstantRecord& record : constants) {
        le::appendU32(out, uint32_t(record.programType));
        le::appendU32(out, record.value);
        le::appendU32(out, record.registerCount);
        le::appendU32(out, record.startRegister);
        le::appendU32(out, uint32_t(record.name.size()));
        out += record.name;
    }
    le::appendU32(out, uint32_t(program.size()));
    out += program;
    return out;
}

}  // namespace tesk
