/*
 * Checks the path from a described model to what the engine reads: ModelBuilder turns a
 * ModelDescription into bytes and animation frames, MaterialWriter makes material text, and the
 * tesk classes load or play the results. Two tests share the small arm() model, whose numbers are
 * picked so that expected positions can be worked out by hand. The last two walk the real
 * catalogue, first building and loading its models that have parts, then matching the material and
 * picture names that models and materials refer to.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <map>
#include <numbers>
#include <set>
#include <sstream>

#include "BuildingModels.h"
#include "LocationModels.h"
#include "MaterialWriter.h"
#include "ModelBuilder.h"
#include "ModelCatalogue.h"
#include "Palette.h"
#include "SceneryModels.h"
#include "resource/MOMaterial.h"
#include "resource/MOMesh.h"
#include "resource/MOModel.h"
#include "resource/ResourceData.h"

namespace quorlund::models {
namespace {

using tesk::MOModel;
using tesk::ResourceData;

// A two-joint arm: a box on the root and a box on the elbow, keyed to turn the elbow.
ModelDescription arm() {
    ModelDescription model;
    model.file = "arm.mob";
    // Joint positions are in model space, not relative to the parent: the elbow sits at z 3, where
    // the upper box (z 1 to 3) meets the lower one (z 3 to 5).
    model.joints = {{"root", -1, {0, 0, 1}}, {"elbow", 0, {0, 0, 3}}};
    Part upper;
    upper.size = {1, 1, 2};
    upper.position = {0, 0, 2};
    upper.joint = 0;
    Part lower = upper;
    lower.position = {0, 0, 4};
    lower.joint = 1;
    lower.colour = Palette::kRed;
    model.parts = {upper, lower};
    // The tag rides on joint 1, two units above the elbow; that distance is what the bend test
    // sees swing sideways.
    model.tags = {{"hand", {0, 0, 5}, 1}};
    SkeletalAnimation bend;
    bend.name = "bend";
    bend.file = "arm_bend.mobsa";
    bend.duration = 1.0f;
    bend.frameRate = 4;
    bend.cyclic = false;
    // The track's leading 1 picks the elbow joint. Each key holds a time, a rotation in degrees
    // and an offset, so this turns the elbow from 0 to 90 about x over the whole second.
    bend.tracks = {{1, {{0.0f, {0, 0, 0}, {}}, {1.0f, {90, 0, 0}, {}}}}};
    model.animations = {bend};
    PervertexAnimation grow;
    grow.name = "grow";
    grow.file = "arm_grow.mobva";
    grow.duration = 1.0f;
    grow.frameRate = 2;
    // In a morph the leading number picks a part, not a joint, here the lower box. It rises by 2
    // at half a second; at 2 frames a second that key falls exactly on the second frame.
    grow.tracks = {{1, {{0.0f, {}, {0, 0, 0}}, {0.5f, {}, {0, 0, 2}}}}};
    model.morphs = {grow};
    return model;
}

// Wraps built bytes as a resource under the given name. Callers dereference the result within the
// loading call, so the resource is gone once that statement ends.
std::unique_ptr<ResourceData> record(const std::string& name, const std::string& bytes) {
    return std::make_unique<ResourceData>(name, bytes);
}

TEST(ModelGenerator, SkinnedModelRoundTripsAndPosesAsDescribed) {
    const ModelDescription description = arm();
    const ModelBuilder builder(description);
    MOModel model;
    ASSERT_TRUE(model.loadFromResource(*record("store/models/arm.mob", builder.model().toBinary())));
    ASSERT_EQ(model.getSkeleton()->getJointCount(), 2);
    const tesk::MOMesh* mesh = model.getFirstMesh();
    ASSERT_NE(mesh, nullptr);
    // Each box has 6 faces with 4 corners of their own and 2 triangles, so 24 vertices and 12
    // faces a box. Vertices follow the order of the parts: 0 to 23 are the upper box, 24 to 47 the
    // lower.
    EXPECT_EQ(mesh->getVertexCount(), 48);
    EXPECT_EQ(mesh->getFaceCount(), 24);
    // The bounds are in model space although the vertices are stored relative to their joints: z
    // runs from 2 - 1 = 1 to 4 + 1 = 5.
    EXPECT_EQ(mesh->boxMin, tesk::Vector3f(-0.5f, -0.5f, 1));
    EXPECT_EQ(mesh->boxMax, tesk::Vector3f(0.5f, 0.5f, 5));
    // The stored bone number is one above the joint's index, so joint 1 reads as 2.
    EXPECT_EQ(model.getTag("hand")->parentBone, 2);
    float u = 0, v = 0;
    Palette::uvOf(Palette::kRed, u, v);
    // Vertex 24 is the first of the red box, so its texture coordinates must be those of the red
    // palette cell.
    EXPECT_FLOAT_EQ(mesh->getVertex(24)->u, u);
    EXPECT_FLOAT_EQ(mesh->getVertex(24)->v, v);

    auto bend = builder.skeletal(description.animations[0]);
    // An animation that does not cycle keeps a frame at both ends: 1 second at 4 frames a second
    // gives 4 + 1 = 5.
    EXPECT_EQ(bend->getFrameCount(), 5);
    ASSERT_TRUE(model.AddAnimation(bend.get()));
    model.play("bend");
    // Rest pose: the skinned vertices are back at their model-space places.
    for (int index = 0; index < mesh->getVertexCount(); ++index) {
        const tesk::Vector3f local = mesh->getVertex(index)->position;
        const tesk::Vector3f origin = description.joints[static_cast<size_t>(index < 24 ? 0 : 1)].position;
        const tesk::Vector3f skinned = mesh->getBufferVertices()[static_cast<size_t>(index)].position;
        EXPECT_NEAR(skinned.x, local.x + origin.x, 1e-5f);
        EXPECT_NEAR(skinned.z, local.z + origin.z, 1e-5f);
    }
    // At the end the elbow has turned a quarter about x: the hand tag swings off the z axis.
    model.update(2.0f);
    const tesk::MOTag* hand = model.getTag("hand");
    // The tag was 5 - 3 = 2 above the elbow, so a quarter turn puts it 2 out along y at the
    // elbow's height. The absolute value leaves the direction of the turn open.
    EXPECT_NEAR(std::fabs(hand->position.y), 2.0f, 1e-4f);
    EXPECT_NEAR(hand->position.z, 3.0f, 1e-4f);
    // The lower box turned with it: its top-face centre sits where the tag is.
    const tesk::Vector3f top = model.getAnimatedSkeleton()->joints[1].position;
    // A joint turns about its own origin, so the elbow itself stays at z 3.
    EXPECT_NEAR(top.z, 3.0f, 1e-5f);
}

TEST(ModelGenerator, MorphFramesMoveTheKeyedPart) {
    const ModelDescription description = arm();
    const ModelBuilder builder(description);
    auto grow = builder.pervertex(description.morphs[0]);
    // This animation leaves cyclic at its default and gets 2 frames, at 0 and 0.5 seconds, with no
    // closing frame at 1 second.
    ASSERT_EQ(grow->getFrameCount(), 2);
    const auto& first = grow->frames[0].buffers[0];
    const auto& second = grow->frames[1].buffers[0];
    EXPECT_EQ(first.name, description.mesh);
    // Vertex 24 belongs to the keyed lower box and rises by the key's 2 units, while vertex 0 of
    // the upper box must stay put.
    EXPECT_FLOAT_EQ(second.vertices[24].position.z - first.vertices[24].position.z, 2.0f);
    EXPECT_FLOAT_EQ(second.vertices[0].position.z, first.vertices[0].position.z);
}

TEST(ModelGenerator, ScaleKeysResizeThePartAboutItsCentre) {
    ModelDescription description;
    description.file = "box.mob";
    Part box;
    box.size = {4, 4, 4};
    box.position = {0, 0, 10};
    description.parts = {box};
    PervertexAnimation appear;
    appear.name = "appear";
    appear.file = "box_appear.mobva";
    appear.duration = 1.0f;
    appear.frameRate = 2;
    appear.cyclic = false;
    // The fourth member of a key is the scale for each axis. With no joints in the description,
    // track 0 can only mean the box.
    appear.tracks = {{0, {Key{0.0f, {}, {}, {0.5f, 0.5f, 0.25f}}, Key{1.0f, {}, {}, {1, 1, 1}}}}};
    description.morphs = {appear};
    const ModelBuilder builder(description);
    auto frames = builder.pervertex(appear);
    ASSERT_EQ(frames->getFrameCount(), 3);
    const auto extent = [](const tesk::MOGeometryBuffer& buffer) {
        float top = -1e9f, bottom = 1e9f, right = -1e9f;
        for (const tesk::MOVertex& vertex : buffer.vertices) {
            top = std::max(top, vertex.position.z);
            bottom = std::min(bottom, vertex.position.z);
            right = std::max(right, vertex.position.x);
        }
        // The order is bottom, top, right, which is how the indices below read it.
        return std::array<float, 3>{bottom, top, right};
    };
    const auto small = extent(frames->frames[0].buffers[0]);
    // Height 4 scaled by 0.25 is 1, centred on z 10, hence 9.5 to 10.5. Scaling about the model's
    // origin would have pulled the box down to around 2.5.
    EXPECT_FLOAT_EQ(small[0], 9.5f);
    EXPECT_FLOAT_EQ(small[1], 10.5f);
    EXPECT_FLOAT_EQ(small[2], 1.0f);
    const auto middle = extent(frames->frames[1].buffers[0]);
    // Halfway between the keys the x scale is 0.75, so the half width is 2 * 0.75 = 1.5.
    EXPECT_FLOAT_EQ(middle[2], 1.5f);
    const auto full = extent(frames->frames[2].buffers[0]);
    EXPECT_FLOAT_EQ(full[1], 12.0f);
    EXPECT_FLOAT_EQ(full[2], 2.0f);
}

TEST(ModelGenerator, KeysWrapInCycles) {
    const std::vector<Key> keys = {{0.0f, {0, 0, 0}, {}}, {0.5f, {10, 0, 0}, {}}};
    EXPECT_FLOAT_EQ(ModelBuilder::sample(keys, 0.25f, 1.0f, true).rotation.x, 5.0f);
    // Past the last key a cycle blends back towards the first one at the end of the duration: 0.75
    // is midway from 10 at 0.5 to 0 at 1.0. Without cycling, the last key's value holds.
    EXPECT_FLOAT_EQ(ModelBuilder::sample(keys, 0.75f, 1.0f, true).rotation.x, 5.0f);
    EXPECT_FLOAT_EQ(ModelBuilder::sample(keys, 0.75f, 1.0f, false).rotation.x, 10.0f);
}

TEST(ModelGenerator, MaterialRoundTrip) {
    MaterialWriter writer;
    writer.textures.push_back({"diffuse", "store/textures/models/palette.png", "clamp", false});
    writer.blend = true;
    writer.alphaReference = 100;
    writer.depthWrite = false;
    writer.program = "store/shaders/skin.hlsl";
    writer.uniforms.push_back({"diffuseMap", "texture", "diffuse"});
    tesk::MOMaterial material;
    ASSERT_TRUE(material.LoadFromResource(*record("store/models/materials/m.mom", writer.toText())));
    const tesk::MOMaterial::TextureSlot* slot = material.getSlot("diffuse");
    ASSERT_NE(slot, nullptr);
    // The loaded key is the path without its file extension.
    EXPECT_EQ(slot->key, "store/textures/models/palette");
    EXPECT_EQ(slot->wrap, tesk::MOMaterial::kWrapClamp);
    EXPECT_FALSE(slot->mipmap);
    EXPECT_EQ(material.getStates().blend, 1u);
    EXPECT_EQ(material.getStates().alphaReference, 100u);
    EXPECT_EQ(material.getStates().depthWrite, 0u);
    // The writer was never told about the depth test, so this pins the default.
    EXPECT_EQ(material.getStates().depthTest, 1u);
    // Without a renderer the program is named but not loaded.
    EXPECT_EQ(material.getProgramFileName(), "store/shaders/skin.hlsl");
}

TEST(ModelGenerator, CatalogueModelsAreValid) {
    for (const ModelDescription& description : ModelCatalogue::models()) {
        SCOPED_TRACE(description.file);
        // Tag-only path models, XML ones among them, are checked with the field content.
        if (description.parts.empty()) {
            continue;
        }
        const ModelBuilder builder(description);
        MOModel model;
        ASSERT_TRUE(model.loadFromResource(*record("store/models/" + description.file, builder.model().toBinary())));
        // A model of tags only (places for other models) has no mesh.
        ASSERT_GT(model.getMeshCount() + model.getTagCount(), 0);
        if (model.getMeshCount() == 0) {
            EXPECT_TRUE(description.morphs.empty() && description.animations.empty());
            continue;
        }
        for (int index = 0; index < model.getFirstMesh()->getVertexCount(); ++index) {
            // Each vertex hangs on exactly one joint, or carries no weights at all when the model
            // has no joints.
            EXPECT_EQ(model.getFirstMesh()->getVertex(index)->weightCount, description.joints.empty() ? 0 : 1);
        }
        for (const SkeletalAnimation& animation : description.animations) {
            auto built = builder.skeletal(animation);
            EXPECT_TRUE(model.AddAnimation(built.get())) << animation.name;
        }
        for (const PervertexAnimation& animation : description.morphs) {
            auto built = builder.pervertex(animation);
            EXPECT_TRUE(model.AddAnimation(built.get())) << animation.name;
        }
    }
}

// A model naming a material the tool does not write is drawn without its colours; a material
// naming a picture no one writes loads a missing texture. The light rays are the see-through case.
TEST(ModelGenerator, EveryModelsMaterialAndItsPictureAreWritten) {
    std::map<std::string, MaterialWriter> materials;
    for (const auto& [file, material] : ModelCatalogue::materials()) {
        materials[file] = material;
    }
    // Gathers the file names from all four sources first, since a material may read from any of
    // them; the match below is on the exact path.
    std::set<std::string> pictures{ModelCatalogue::kPaletteFile};
    for (const std::string& picture : buildingPictures()) {
        pictures.insert(picture);
    }
    for (const auto& [file, cells] : seasonalPalettes()) {
        pictures.insert(file);
    }
    for (const auto& [file, alpha] : translucentPalettes()) {
        EXPECT_LT(alpha, 255) << file;
        pictures.insert(file);
    }
    for (const auto& [file, material] : materials) {
        for (const MaterialWriter::Texture& texture : material.textures) {
            EXPECT_TRUE(pictures.contains(texture.source)) << file << " reads " << texture.source;
        }
    }
    for (const ModelDescription& description : ModelCatalogue::models()) {
        if (!description.material.empty()) {
            EXPECT_TRUE(materials.contains(description.material)) << description.file << " names " << description.material;
        }
        if (description.file == "godrays.mob") {
            // Has to come before the lookup, because operator[] would quietly add an empty
            // material for a missing name.
            ASSERT_TRUE(materials.contains(description.material));
            const MaterialWriter& rays = materials[description.material];
            EXPECT_TRUE(rays.blend && !rays.depthWrite) << "the rays are light, not poles";
        }
    }
}

}  // namespace
}  // namespace quorlund::models
