/*
 * Checks how MOMaterial turns a material XML file into texture slots, render states and shader
 * defines. Each test that reads a file wraps its text in a record, loads it and inspects the
 * getters, with a CapturedLog where a complaint is expected. Bad single values are logged and
 * replaced by defaults while the load still succeeds; XML that cannot be parsed makes it fail.
 */
#include <gtest/gtest.h>

#include "ModelFixtures.h"
#include "core/MurmurHash3.h"
#include "resource/MOMaterial.h"
#include "support/CapturedLog.h"

namespace tesk::test {
namespace {

TEST(Material, ReadsTexturesAndStates) {
    const char* text = R"x(<material>
  <texture name="diffuse" src="store/textures/models/palette.png" wrap="clamp" id="3" mipmap="false"/>
  <texture name="normal" type="3D" src="store/textures/n.dds" wrap="mirror"/>
  <texture src="store/textures/unnamed.png"/>
  <diffuse value="1"/>
  <blend/>
  <alphatest ref="128"/>
  <depth test="false" write="maybe" bias="0.25" slopescale="1.5"/>
  <program filename="glow.hlsl"><define name="BONES" value="30"/></program>
</material>)x";
    CapturedLog log;
    MOMaterial material;
    // The temporary record is destroyed at the end of this statement, so the checks below read
    // what the material itself holds.
    ASSERT_TRUE(material.LoadFromResource(*record("store/models/materials/palette.mom", text)));
    // The constant must stay equal to the hash of the name, so a change to either one has to be
    // made to both.
    EXPECT_EQ(MurmurHash3_x86_32(std::string_view("diffuse")), MOMaterial::kDiffuseKey);
    EXPECT_EQ(material.getMaterialName(), "store/models/materials/palette.mom");
    // The nameless texture is included in this count, although the log reports it as skipped.
    EXPECT_EQ(material.getTextureCount(), 3);
    const MOMaterial::TextureSlot* diffuse = material.getSlot("diffuse");
    ASSERT_NE(diffuse, nullptr);
    // The key is the source path without its extension.
    EXPECT_EQ(diffuse->key, "store/textures/models/palette");
    EXPECT_EQ(diffuse->wrap, MOMaterial::kWrapClamp);
    EXPECT_EQ(diffuse->id, 3);
    EXPECT_FALSE(diffuse->mipmap);
    EXPECT_EQ(material.getSlot("normal")->type, MOMaterial::kTexture3D);
    EXPECT_EQ(material.getSlot("normal")->wrap, MOMaterial::kWrapUnset);
    const MOMaterial::States& states = material.getStates();
    EXPECT_EQ(states.blend, 1u);
    EXPECT_EQ(states.alphaTest, 1u);
    EXPECT_EQ(states.alphaReference, 128u);
    EXPECT_EQ(states.depthTest, 0u);
    // "maybe" is not a boolean, so depth write stays at its default of 1 and only the log tells of
    // it.
    EXPECT_EQ(states.depthWrite, 1u);
    EXPECT_FLOAT_EQ(states.depthBias, 0.25f);
    EXPECT_FLOAT_EQ(states.depthSlopeScale, 1.5f);
    EXPECT_EQ(material.getProgramFileName(), "glow.hlsl");
    ASSERT_EQ(material.getDefines().size(), 1u);
    EXPECT_EQ(material.getDefines()[0].second, "30");
    const std::string entries = log.entries();
    EXPECT_NE(entries.find("Unknown texture wrap mode 'mirror'"), std::string::npos);
    EXPECT_NE(entries.find("Empty name texture skiped"), std::string::npos);
    EXPECT_NE(entries.find("Can not convert depth write 'maybe' to bool"), std::string::npos);
}

TEST(Material, DefaultsAndLimits) {
    MOMaterial plain;
    ASSERT_TRUE(plain.LoadFromResource(*record("store/models/materials/default.mom", "<material/>")));
    EXPECT_EQ(plain.getStates().depthWrite, 1u);
    EXPECT_EQ(plain.getStates().texturing, 1u);
    EXPECT_EQ(plain.getStates().cull, 29u);
    EXPECT_EQ(plain.colour, 0xFFFFFFFFu);
    EXPECT_EQ(plain.highlight, 0.0f);

    // The names run from t0 to t32, one more than the limit, so t32 is dropped and 32 remain. The
    // id 40 is out of range and falls back to 0, with the texture kept.
    std::string many = "<material>";
    for (int index = 0; index < 33; ++index) {
        many += "<texture name=\"t" + std::to_string(index) + "\" src=\"t" + std::to_string(index) + ".png\" id=\"40\"/>";
    }
    many += "</material>";
    CapturedLog log;
    MOMaterial full;
    ASSERT_TRUE(full.LoadFromResource(*record("store/models/materials/many.mom", many)));
    EXPECT_EQ(full.getTextureCount(), 32);
    EXPECT_EQ(full.getSlot("t32"), nullptr);
    EXPECT_EQ(full.getSlot("t5")->id, 0);
    EXPECT_NE(log.entries().find("Up to 32 textures per material"), std::string::npos);
    EXPECT_NE(log.entries().find("Material texture id must be between 0 and 32"), std::string::npos);
}

TEST(Material, BrokenFilesAreRefused) {
    CapturedLog log;
    MOMaterial material;
    // The texture element is never closed, so the end tag does not match and parsing fails.
    EXPECT_FALSE(material.LoadFromResource(*record("store/models/materials/bad.mom", "<material><texture></material>")));
    EXPECT_NE(log.entries().find("XML parsing error"), std::string::npos);
    EXPECT_FALSE(material.LoadFromResource(*record("store/models/materials/empty.mom", "")));
}

TEST(Material, DiffuseTextureSlot) {
    MOMaterial material;
    // No IContent lives at this address, so the material may store and return the pointer but must
    // not call through it.
    IContent* first = reinterpret_cast<IContent*>(&material);  // any distinct pointer
    material.setDiffuseTexture(first);
    ASSERT_NE(material.getSlot("diffuse"), nullptr);
    EXPECT_EQ(material.getTexture("diffuse"), first);
    EXPECT_EQ(material.getSlot("diffuse")->id, 0);
    // Clearing the texture hides the slot from getSlot but does not remove it, so the count stays
    // at 1.
    material.setDiffuseTexture(nullptr);
    EXPECT_EQ(material.getSlot("diffuse"), nullptr);
    EXPECT_EQ(material.getTextureCount(), 1);
}

}  // namespace
}  // namespace tesk::test
