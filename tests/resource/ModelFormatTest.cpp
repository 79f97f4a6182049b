/*
 * Writes small models in memory, loads them back through MOModel and compares the result with what
 * was written. The binary cases start from a ModelWriter, turn it into bytes with toBinary(), wrap
 * those bytes in a record under a store name and hand that to loadFromResource. The writer
 * therefore serves both as input and as the list of expected values. The refusal cases take the
 * same good input and change one thing: a header byte, the length, an index, a count or a piece of
 * XML text. They then check that loading fails or leaves an empty mesh, often along with the
 * logged message. Models and logs are built anew for each case, so no case sees another's state.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "ModelFixtures.h"
#include "resource/BinaryWriter.h"
#include "resource/MOMesh.h"
#include "resource/MOModel.h"
#include "support/CapturedLog.h"

namespace tesk::test {
namespace {

// Pairs a model description with a label that names it in failure output. The writer is kept whole
// because the load test compares the loaded model with it field by field.
struct Fixture {
    const char* label;
    ModelWriter writer;
};

// Builds the list afresh on each call, so a caller may use it without affecting the others. The
// four entries differ in what the file contains: one plain mesh, two meshes on a skeleton, a mesh
// with free tags, and a tag that hangs on a joint. A new file feature added here is picked up by
// both the load test and the truncation test.
std::vector<Fixture> fixtures() {
    std::vector<Fixture> result;
    {
        Fixture fixture{"static", {}};
        // The empty material is deliberate: the loader has to turn it into "default.mom", which
        // the comparison in the load test expects.
        fixture.writer.meshes.push_back({"floor", "", quad("floor", 0.0f, -1)});
        result.push_back(std::move(fixture));
    }
    {
        Fixture fixture{"skinned", {}};
        fixture.writer.skeleton = twoJoints();
        fixture.writer.meshes.push_back({"lower", "palette.mom", quad("lower", 0.0f, 0)});
        // The two meshes name different joints, 0 and 1, but share one material, so a mix-up
        // between the entries shows in their names and geometry.
        fixture.writer.meshes.push_back({"upper", "palette.mom", quad("upper", 0.0f, 1)});
        result.push_back(std::move(fixture));
    }
    {
        Fixture fixture{"tags", {}};
        fixture.writer.meshes.push_back({"floor", "", quad("floor", 2.0f, -1)});
        fixture.writer.tags.push_back(tag("smoke", {1, 2, 3}, MOTag::kNoParentBone));
        fixture.writer.tags.push_back(tag("door", {4, 5, 6}, MOTag::kNoParentBone));
        result.push_back(std::move(fixture));
    }
    {
        Fixture fixture{"parented tags", {}};
        fixture.writer.skeleton = twoJoints();
        fixture.writer.meshes.push_back({"body", "", quad("body", 0.0f, 0)});
        // Tags number their parent joints from one, so 2 means the joint at index 1, the child in
        // twoJoints().
        fixture.writer.tags.push_back(tag("head", {0, 0, 0.5f}, 2));
        result.push_back(std::move(fixture));
    }
    // The order of the entries carries no meaning, since both callers walk the list and report by
    // label.
    return result;
}

// Round trip: whatever the writer holds must come back from the loader. Checks that guard a later
// index or pointer use ASSERT, so a wrong count ends the test instead of reading past an array;
// plain value checks use EXPECT, so one run reports as many differences as it can.
TEST(ModelFormat, WrittenModelsLoadWithTheirValues) {
    for (const Fixture& fixture : fixtures()) {
        SCOPED_TRACE(fixture.label);
        auto source = record("store/models/fixture.mob", fixture.writer.toBinary());
        MOModel model;
        ASSERT_TRUE(model.loadFromResource(*source));
        // This must hold before the loop below, which uses the model's mesh count to index the
        // writer's meshes.
        ASSERT_EQ(model.getMeshCount(), static_cast<int>(fixture.writer.meshes.size()));
        EXPECT_EQ(model.getTagCount(), static_cast<int>(fixture.writer.tags.size()));
        EXPECT_EQ(model.getSkeleton()->getJointCount(), fixture.writer.skeleton.getJointCount());
        // The animated skeleton has its joints right after loading, before an animation has been
        // added or played.
        ASSERT_EQ(model.getAnimatedSkeleton()->getJointCount(), fixture.writer.skeleton.getJointCount());
        for (int index = 0; index < model.getMeshCount(); ++index) {
            const ModelWriter::Mesh& written = fixture.writer.meshes[static_cast<size_t>(index)];
            const WrappedMesh* entry = model.getWrappedMeshAt(index);
            const MOMesh* mesh = entry->getMesh();
            EXPECT_EQ(entry->getMeshName(), written.name);
            // An empty name in the file is the one case where the loaded value differs from the
            // written one.
            EXPECT_EQ(entry->getMaterialFileName(), written.material.empty() ? "default.mom" : written.material);
            EXPECT_EQ(mesh->name, written.geometry.name);
            EXPECT_EQ(mesh->boxMin, written.geometry.boxMin);
            EXPECT_EQ(mesh->boxMax, written.geometry.boxMax);
            // The vertex count is asserted because vertex 2 is read from both sides a few lines
            // further on.
            ASSERT_EQ(mesh->getVertexCount(), written.geometry.getVertexCount());
            EXPECT_EQ(mesh->getWeightCount(), written.geometry.getWeightCount());
            // The quad's two triangles, 0 1 2 and 0 2 3, come out as one flat list of 16-bit
            // indices, three for each face.
            EXPECT_EQ(mesh->indices, (std::vector<uint16_t>{0, 1, 2, 0, 2, 3}));
            EXPECT_EQ(mesh->getVertex(2)->position, written.geometry.vertices[2].position);
            EXPECT_EQ(mesh->drawVertices[2].u, 1.0f);
        }
        for (const MOTag& written : fixture.writer.tags) {
            const MOTag* loaded = model.getTag(written.name);
            ASSERT_NE(loaded, nullptr) << written.name;
            EXPECT_EQ(loaded->name, written.name);
            EXPECT_EQ(loaded->position, written.position);
            EXPECT_EQ(loaded->scale, written.scale);
            EXPECT_EQ(loaded->parentBone, written.parentBone);
            EXPECT_TRUE(loaded->enabled);
            // Compared with a fixed 0.5 rather than with the written tag. An XML tag that states
            // no visibility loads with 1.0 instead, as XmlModelLoads checks.
            EXPECT_FLOAT_EQ(loaded->visibility, 0.5f);
        }
    }
}

// The sizes are extents of the mesh box, maximum minus minimum on each axis. Here x gives 1 - (-1)
// = 2, y gives 2 - (-3) = 5 and z gives 2 - (-1) = 3. The XY size is the larger of the two
// extents, 5, and not the diagonal, which would be about 5.39. A model that has loaded nothing
// reports 0.
TEST(ModelFormat, SizesComeFromTheMeshBoxes) {
    ModelWriter writer;
    MOGeometryBuffer geometry = quad("q", 0.0f, -1);
    geometry.boxMin = {-1, -3, -1};
    geometry.boxMax = {1, 2, 2};
    writer.meshes.push_back({"q", "", geometry});
    auto source = record("store/models/box.mob", writer.toBinary());
    MOModel model;
    ASSERT_TRUE(model.loadFromResource(*source));
    EXPECT_FLOAT_EQ(model.getMaxSizeZ(), 3.0f);
    EXPECT_FLOAT_EQ(model.getMaxSizeY(), 5.0f);
    EXPECT_FLOAT_EQ(model.getMaxSizeXY(), 5.0f);
    EXPECT_FLOAT_EQ(model.getMaxSize(), 5.0f);
    EXPECT_FLOAT_EQ(MOModel().getMaxSize(), 0.0f);
}

// A good header is the letters MOM followed by the bytes 1 and 4. The first case breaks the
// letters, the second only the last byte, and the third ends before the header is complete. Each
// has to be refused with its own message, so that a log tells a foreign file from an old or a cut
// one.
TEST(ModelFormat, HeaderFaultsAreNamed) {
    struct Case {
        std::string bytes;
        const char* message;
    } cases[] = {
        {std::string("MOX\x01\x04", 5), "Wrong header. This is not model file"},
        {std::string("MOM\x01\x03", 5), "Wrong version"},
        {std::string("XY", 2), "Wrong header"},
    };
    for (const Case& c : cases) {
        CapturedLog log;
        auto source = record("store/models/bad.mob", c.bytes);
        MOModel model;
        EXPECT_FALSE(model.loadFromResource(*source));
        EXPECT_NE(log.entries().find(c.message), std::string::npos) << c.message;
    }
}

// Each proper prefix of a good file, from zero bytes up to one byte short, must make the load
// fail. This holds only while the loader needs the very last byte, so optional data at the end of
// the format would break the test. The full length is left out because it loads, as the first test
// shows.
TEST(ModelFormat, EveryTruncationIsRefusedWithoutHarm) {
    for (const Fixture& fixture : fixtures()) {
        const std::string bytes = fixture.writer.toBinary();
        for (size_t length = 0; length < bytes.size(); ++length) {
            auto source = record("store/models/cut.mob", bytes.substr(0, length));
            MOModel model;
            EXPECT_FALSE(model.loadFromResource(*source)) << fixture.label << " cut at " << length;
        }
    }
}

// Each case spoils one number in an otherwise good model and expects the whole load to fail. The
// bounds are tight: the quad has vertices 0 to 3, so face index 4 is one too far, and the skeleton
// has joints 0 and 1, so joint 2 is one too far. Negative values are tried separately, because a
// check against the upper limit alone would let them through.
TEST(ModelFormat, IndicesOutsideTheirArraysAreRefused) {
    struct Case {
        const char* label;
        // A plain function pointer is enough, since the lambdas capture nothing and get the writer
        // as their argument.
        void (*spoil)(ModelWriter&);
    } cases[] = {
        {"face index", [](ModelWriter& w) { w.meshes[0].geometry.faces[1].index[2] = 4; }},
        {"weight range", [](ModelWriter& w) { w.meshes[0].geometry.vertices[3].firstWeight = 3 + 1; }},
        {"negative weight count", [](ModelWriter& w) { w.meshes[0].geometry.vertices[0].weightCount = -1; }},
        {"weight joint", [](ModelWriter& w) { w.meshes[0].geometry.weights[0].joint = 2; }},
        {"negative joint", [](ModelWriter& w) { w.meshes[0].geometry.weights[0].joint = -1; }},
    };
    for (const Case& c : cases) {
        // A new writer for each case keeps one spoiled value from carrying over into the next.
        ModelWriter writer;
        writer.skeleton = twoJoints();
        writer.meshes.push_back({"body", "", quad("body", 0.0f, 1)});
        c.spoil(writer);
        CapturedLog log;
        auto source = record("store/models/spoilt.mob", writer.toBinary());
        MOModel model;
        EXPECT_FALSE(model.loadFromResource(*source)) << c.label;
        EXPECT_NE(log.entries().find("error"), std::string::npos) << c.label;
    }
}

// The file holds a correct header and three counts, with nothing after them. The first count is
// the one under test: negative, the largest 32-bit value, or a modest 1000 that the file still has
// no data for. A loader that sized its arrays from the count alone would try a huge allocation
// before noticing that the data is absent.
TEST(ModelFormat, CountsBeyondTheFileAreRefused) {
    for (int32_t count : {-1, 0x7fffffff, 1000}) {
        BinaryWriter out;
        out.text("MOM");
        out.u8(1);
        out.u8(4);
        out.i32(count);
        out.i32(0);
        out.i32(0);
        auto source = record("store/models/huge.mob", out.data());
        MOModel model;
        EXPECT_FALSE(model.loadFromResource(*source)) << count;
    }
}

// The first tag of a name wins and the second is dropped, yet the load goes on. The value of "b"
// is the telling check: it reads (3, 3, 3) only if all fields of the dropped tag were consumed,
// since otherwise the reader would go on from the middle of that tag.
TEST(ModelFormat, DuplicateTagIsSkippedWholeAndLaterTagsRead) {
    ModelWriter writer;
    writer.tags.push_back(tag("a", {1, 1, 1}, MOTag::kNoParentBone));
    writer.tags.push_back(tag("a", {2, 2, 2}, MOTag::kNoParentBone));
    writer.tags.push_back(tag("b", {3, 3, 3}, MOTag::kNoParentBone));
    CapturedLog log;
    auto source = record("store/models/dup.mob", writer.toBinary());
    MOModel model;
    ASSERT_TRUE(model.loadFromResource(*source));
    EXPECT_EQ(model.getTagCount(), 2);
    EXPECT_EQ(model.getTag("a")->position, Vector3f(1, 1, 1));
    EXPECT_EQ(model.getTag("b")->position, Vector3f(3, 3, 3));
    EXPECT_NE(log.entries().find("Duplicated tag name"), std::string::npos);
}

// A face index takes four bytes in the file but is kept in sixteen bits. Here 70000 - 65536 =
// 4464, which is the last of the 4465 vertices. The load succeeds, so the range check has to look
// at the shortened value; checking 70000 itself would refuse the model.
TEST(ModelFormat, FaceIndicesKeepTheirLowSixteenBits) {
    ModelWriter writer;
    MOGeometryBuffer geometry;
    geometry.name = "big";
    geometry.vertices.resize(4465);
    geometry.faces.push_back(MOFace{{0, 1, 2}});
    writer.meshes.push_back({"big", "", geometry});
    std::string bytes = writer.toBinary();
    // The last four bytes are the third index of the only face: make it 70000.
    const uint32_t wide = 70000;
    std::memcpy(&bytes[bytes.size() - 4], &wide, 4);
    auto source = record("store/models/big.mob", bytes);
    MOModel model;
    ASSERT_TRUE(model.loadFromResource(*source));
    EXPECT_EQ(model.getFirstMesh()->getFace(0)->index[2], 4464);
}

// Two ways for a record to be useless: one has a model's name but no content, the other has
// content but a name that is no model's. The second begins with the right letters, which does not
// help, because the name's extension decides which reader is used.
TEST(ModelFormat, UnknownKindAndMissingFileAreRefused) {
    CapturedLog log;
    MOModel model;
    ResourceData missing("store/models/none.mob");
    EXPECT_FALSE(model.loadFromResource(missing));
    auto other = record("store/models/x.png", "MOM");
    EXPECT_FALSE(model.loadFromResource(*other));
    EXPECT_NE(log.entries().find("Model have unknown format"), std::string::npos);
}

// A complete small model in XML that the tests below load as it stands or edit by text search, so
// a change in spacing or attribute order here can break their search strings. The custom raw
// string delimiter is needed because values such as "(0;0;0)" end in a parenthesis and a quote,
// which would close a plain raw string. Some attributes are left out on purpose to exercise
// defaults, and the tag is given twice.
const char* kXmlModel = R"x(<model>
  <skeleton joints="2">
    <joint parent="-1" pos="(0;0;0)" orient="(0;0;0;1)"/>
    <joint parent="0" pos="(0;0;1)" orient="(0;0;0)"/>
  </skeleton>
  <meshes count="1">
    <mesh name="body" material="palette.mom">
      <oobb min="(0;0;0)" max="(1;1;0)"/>
      <verts vertsCount="3" weightsCount="3">
        <vert coord="(0;0;0)" normal="(0;0;1)" texCoord="(0;0)" weights="1"><weights><weight bone="0" value="1" offset="(0;0;0)"/></weights></vert>
        <vert coord="(1;0;0)" normal="(0;0;1)" texCoord="(1;0)" weights="1"><weights><weight bone="1"/></weights></vert>
        <vert coord="(1;1;0)" normal="(0;0;1)" texCoord="(1;1)" weights="1"><weights><weight bone="1" value="0.5"/></weights></vert>
      </verts>
      <faces count="1"><face verts="(0;1;2)"/></faces>
    </mesh>
  </meshes>
  <tags>
    <tag name="beak" position="(1;2;3)" rotation="(0;0;0;1)" scale="(1;1;1)" parent_bone="2" enabled="true"/>
    <tag name="beak" position="(9;9;9)" rotation="(0;0;0;1)" scale="(1;1;1)" parent_bone="2" enabled="true"/>
  </tags>
</model>)x";

TEST(ModelFormat, XmlModelLoads) {
    auto source = record("store/models/x.mox", kXmlModel);
    MOModel model;
    ASSERT_TRUE(model.loadFromResource(*source));
    ASSERT_EQ(model.getSkeleton()->getJointCount(), 2);
    EXPECT_FLOAT_EQ(model.getSkeleton()->joints[0].orientation.w, -1.0f);
    // Both joints end up with w = -1, whether the text gives four components or three. With x, y
    // and z at zero this is the same rotation as w = 1, namely none.
    EXPECT_FLOAT_EQ(model.getSkeleton()->joints[1].orientation.w, -1.0f);
    ASSERT_EQ(model.getMeshCount(), 1);
    const MOMesh* mesh = model.getMesh("body");
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(model.getWrappedMeshAt(0)->getMaterialFileName(), "palette.mom");
    EXPECT_EQ(mesh->getVertexCount(), 3);
    EXPECT_EQ(mesh->getWeightCount(), 3);
    // The second vertex's weight states no value and gets 1.0.
    EXPECT_FLOAT_EQ(mesh->getWeight(1)->value, 1.0f);
    EXPECT_FLOAT_EQ(mesh->getWeight(2)->value, 0.5f);
    // Weights lie in one array in vertex order. The two vertices before this one have one weight
    // each, so its range starts at 2.
    EXPECT_EQ(mesh->getVertex(2)->firstWeight, 2);
    EXPECT_EQ(model.getTagCount(), 1);
    // The position is that of the first "beak"; the repeated tag is dropped, as in the binary
    // format.
    EXPECT_EQ(model.getTag("beak")->position, Vector3f(1, 2, 3));
    EXPECT_FLOAT_EQ(model.getTag("beak")->visibility, 1.0f);
}

// Each case replaces the first occurrence of one piece of the good text. The "from" text must
// occur in kXmlModel: otherwise find gives npos and replace throws std::out_of_range.
TEST(ModelFormat, XmlFaultsAreRefused) {
    struct Case {
        const char* label;
        std::string from;
        std::string to;
        const char* message;
    } cases[] = {
        {"mesh count", R"x(<meshes count="1">)x", R"x(<meshes count="0">)x", "Wrong mesh count"},
        {"no mesh count", R"x(<meshes count="1">)x", R"x(<meshes>)x", "Mesh count not set"},
        {"weights stated", R"x(texCoord="(1;1)" weights="1")x", R"x(texCoord="(1;1)" weights="2")x", "weights stated"},
        {"weight joint", R"x(<weight bone="1" value="0.5"/>)x", R"x(<weight bone="7" value="0.5"/>)x", "names joint"},
        {"face index", R"x(verts="(0;1;2)")x", R"x(verts="(0;1;3)")x", "names vertex"},
        {"broken xml", R"x(</model>)x", R"x(</mode>)x", "Can't parse model xml"},
    };
    for (const Case& c : cases) {
        std::string text = kXmlModel;
        text.replace(text.find(c.from), c.from.size(), c.to);
        CapturedLog log;
        auto source = record("store/models/x.mox", text);
        MOModel model;
        // A fault inside a mesh may either fail the load or leave that mesh without vertices, and
        // both count as refused. A successful load that yields no mesh at all does not count, so
        // the pointer is tested first.
        const bool refused =
            !model.loadFromResource(*source) || (model.getFirstMesh() && model.getFirstMesh()->getVertexCount() == 0);
        EXPECT_TRUE(refused) << c.label;
        EXPECT_NE(log.entries().find(c.message), std::string::npos) << c.label << ": " << log.entries();
    }
}

TEST(ModelFormat, MeshCountBelowTheElementsFailsAtTheExtraMesh) {
    std::string text = kXmlModel;
    // The space in "<mesh " keeps the search from stopping at "<meshes", and the 7 is the length
    // of the closing tag, so the piece holds the complete element.
    const std::string mesh = text.substr(text.find("<mesh "), text.find("</mesh>") + 7 - text.find("<mesh "));
    text.insert(text.find("</meshes>"), mesh + mesh);
    // The first count="1" in the text belongs to the meshes element; the one for faces comes later
    // and stays unchanged. There are now three mesh elements under a stated count of 2, and the
    // third is the one refused, hence "2 but 2 is loaded".
    text.replace(text.find(R"x(count="1")x"), 9, R"x(count="2")x");
    CapturedLog log;
    MOModel model;
    EXPECT_FALSE(model.loadFromResource(*record("store/models/x.mox", text)));
    EXPECT_NE(log.entries().find("Described 2 but 2 is loaded"), std::string::npos);
}

}  // namespace
}  // namespace tesk::test
