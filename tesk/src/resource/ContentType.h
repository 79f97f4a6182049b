#pragma once
// The content manager's maps, one per kind of cached content, and the options a load carries.
// The numbers index the maps; keep them.

namespace tesk {

enum class ContentType : int {
    Texture2D = 0,
    Texture = 1,  // 3-D textures and created textures of any type but 1
    TextureCubemap = 2,
    Model = 3,
    Animation = 4,
    Material = 5,
    Sound = 6,        // keyed by the requested name
    SoundByPath = 7,  // keyed by the resolved file name
    Skin = 11,
    Font = 12,
};

inline constexpr int kContentTypeCount = 13;

// What a typed load asks of its loader beyond the record.
struct LoadOptions {
    bool reducible = false;  // textures: the device configuration may reduce them
    int pixelSize = 0;       // fonts
    int textureType = 0;     // CreateTexture
};

}  // namespace tesk
