#pragma once
// The payload of a profile file: the player's name, volumes, cursor and full screen, the
// settings, collections, achievements and every level record, in this order. These bytes are
// stored in players' files: fields are never reordered or resized.
namespace vek {

class ProfileArchive;
class ProfileManager;

class ProfilePayload {
public:
    // Writes the profile's current state.
    static void write(const ProfileManager& profile, ProfileArchive& archive);
    // Reads a whole payload before applying any of it: false (logged) when it is short or
    // malformed, and then the profile is unchanged.
    static bool read(ProfileManager& profile, ProfileArchive& archive);
};

}  // namespace vek
