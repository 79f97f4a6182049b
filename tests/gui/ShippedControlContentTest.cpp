// What the toolkit's controls load by name is shipped: the text field's caret picture and the
// sound a disabled control makes (tests run in the build folder).
#include <gtest/gtest.h>

#include <memory>

#include "resource/ContentManager.h"
#include "resource/ImageData.h"
#include "resource/ResourceData.h"
#include "sound/WavDecoder.h"
#include "support/CapturedLog.h"

namespace tesk::test {
namespace {

TEST(ShippedControlContent, CaretPictureAndDisabledClickSoundLoadCleanly) {
    CapturedLog log;
    ContentManager manager(ContentManager::Settings{"", nullptr, false});

    std::unique_ptr<ResourceData> caret = manager.FindResource("store/textures/ui/text_cursor");
    ASSERT_TRUE(caret->isOpen());
    std::unique_ptr<ImageData> image = loadImage(*caret);
    ASSERT_TRUE(image && image->loaded);
    EXPECT_EQ(image->pixelFormat, PixelFormat::RGBA) << "the caret stands on a clear picture";
    EXPECT_EQ(image->width, image->height) << "the caret quad is square";
    // Clear at the sides, ink in the middle.
    const auto alphaAt = [&](uint32_t x, uint32_t y) {
        return image->pixels[(size_t(y) * image->width + x) * 4 + 3];
    };
    EXPECT_EQ(alphaAt(1, image->height / 2), 0);
    EXPECT_EQ(alphaAt(image->width / 2, image->height / 2), 255);

    std::unique_ptr<ResourceData> nothing = manager.FindResource("store/sounds/sfx_nothing");
    ASSERT_TRUE(nothing->isOpen());
    EXPECT_EQ(nothing->getKind(), ResourceKind::Wav);
    WavDecoder::Pcm pcm;
    std::string error;
    EXPECT_TRUE(WavDecoder::decode(reinterpret_cast<const uint8_t*>(nothing->data()),
                                   size_t(nothing->getSize()), pcm, error))
        << error;
    EXPECT_EQ(log.entries(), "");
}

}  // namespace
}  // namespace tesk::test
