/*
 * Turns a device result code into a fixed name and a one-sentence description. Both public lookups
 * share one search of a constant table and fall back to a fixed text when the code is not in it,
 * so callers never get null. The strings are literals that live as long as the program and must
 * not be freed.
 */
#include "platform/gfx/ErrorText.h"

namespace tesk::gfx {

namespace {

struct Entry {
    Result code;
    const char* name;
    const char* description;
};

// A row added here is found by both lookups with no other change.
constexpr Entry kEntries[] = {
    {Err::Ok, "S_OK", "The call succeeded."},
    {Err::Fail, "E_FAIL", "The call failed for a reason the device could not name."},
    {Err::OutOfMemory, "E_OUTOFMEMORY", "There is not enough memory to complete the call."},
    {Err::InvalidArg, "E_INVALIDARG", "An argument of the call is not valid."},
    {Err::InvalidCall, "D3DERR_INVALIDCALL", "The call is not valid: a parameter or the device's state rules it out."},
    {Err::NotAvailable, "D3DERR_NOTAVAILABLE", "The device does not support the requested feature."},
    {Err::DeviceLost, "D3DERR_DEVICELOST", "The device has been lost and cannot be reset yet."},
    {Err::DeviceNotReset, "D3DERR_DEVICENOTRESET", "The device has been lost and can be reset now."},
    {Err::DriverInternalError, "D3DERR_DRIVERINTERNALERROR", "The graphics driver reported an internal error."},
    {Err::OutOfVideoMemory, "D3DERR_OUTOFVIDEOMEMORY", "There is not enough graphics memory for the resource."},
    {Err::WasStillDrawing, "D3DERR_WASSTILLDRAWING", "The resource is still in use by a drawing operation."},
    {Err::NotFound, "D3DERR_NOTFOUND", "The requested item was not found."},
};

// Null means the code is not listed, and both callers test for that. The first match wins.
const Entry* find(Result result) {
    for (const Entry& entry : kEntries) {
        if (entry.code == result) {
            return &entry;
        }
    }
    return nullptr;
}

}  // namespace

const char* ErrorText::name(Result result) {
    const Entry* entry = find(result);
    return entry ? entry->name : "UNKNOWN";
}

const char* ErrorText::description(Result result) {
    const Entry* entry = find(result);
    return entry ? entry->description : "Unknown error.";
}

}  // namespace tesk::gfx
