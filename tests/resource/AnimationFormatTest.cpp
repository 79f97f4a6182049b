/*
 * Saves skeletal and per-vertex animations to binary files and loads them back, parses their XML
 * forms, and gives the loading code cut or hand-built input. Two builders make small animations
 * whose values depend on the frame index; tests save them in a temporary folder, read the bytes
 * back and wrap them in a record whose name carries the file kind. Other tests write bytes field
 * by field, so that stated counts can disagree with the data that follows. The last test blends
 * frames into a mesh without touching files.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "ModelFixtures.h"
#include "resource/AnimationLoader.h"
#include "resource/BinaryRead.h"
#include "resource/BinaryWriter.h"
#include "resource/MOMesh.h"
#include "resource/MOModel.h"
#include "resource/MOPervertexAnimation.h"
#include "resource/MOSkeletalAnimation.h"
#include "support/CapturedLog.h"
#include "support/TempDir.h"

namespace tesk::test {
namespace {

// Opens in binary mode so that no byte is translated on the way in. A file that can't be opened
// gives an empty string, not an error.
std::string readAnimationFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    return buffer.str();
}

// Twelve frames at rate 24, so the whole animation lasts half a second. Joint 1 carries its frame
// index in x, which lets a test tell from a pose alone which frame it came from.
std::unique_ptr<MOSkeletalAnimation> skeletal() {
    auto animation = std::make_unique<MOSkeletalAnimation>();
    animation->setAnimationName("walk");
    animation->setTiming(0, 24);
    for (int frame = 0; frame < 12; ++frame) {
        MOSkeleton pose = twoJoints();
        pose.joints[1].position.x = static_cast<float>(frame);
        pose.joints[1].orientation = Quaternionf(0, 0, 0.6f, 0.8f);
        animation->addFrame(pose);
    }
    return animation;
}

// Three frames with the same two buffers in the same order. In frame i the roof lies at z = i, the
// wall at z = -i and the tag at z = i, so mixing up frames or buffers changes a checked number.
std::unique_ptr<MOPervertexAnimation> pervertex() {
    auto animation = std::make_unique<MOPervertexAnimation>();
    animation->setAnimationName("process");
    animation->setTiming(0, 5);
    std::vector<MOPervertexFrame> frames(3);
    for (int index = 0; index < 3; ++index) {
        frames[static_cast<size_t>(index)].buffers.push_back(quad("roof", static_cast<float>(index), -1));
        frames[static_cast<size_t>(index)].buffers.push_back(quad("wall", -static_cast<float>(index), -1));
        frames[static_cast<size_t>(index)].tags.push_back(tag("smoke", {0, 0, static_cast<float>(index)}, 255));
    }
    animation->setFrames(std::move(frames));
    return animation;
}

TEST(AnimationFormat, SkeletalRoundTrip) {
    TempDir dir;
    ASSERT_TRUE(skeletal()->SaveToFile(dir / "walk.mobsa"));
    MOSkeletalAnimation loaded;
    ASSERT_TRUE(loaded.LoadFromResource(*record("store/models/animation/walk.mobsa", readAnimationFile(dir / "walk.mobsa"))));
    EXPECT_EQ(loaded.GetName(), "walk");
    EXPECT_EQ(loaded.getFrameCount(), 12);
    EXPECT_EQ(loaded.getFrameRate(), 24);
    // One frame lasts 1/24 s, about 0.041667, and twelve of them give the 0.5 s checked next.
    EXPECT_NEAR(loaded.getFrameTime(), 0.041667f, 1e-5f);
    EXPECT_NEAR(loaded.getTotalTime(), 0.5f, 1e-6f);
    EXPECT_EQ(loaded.getJointCount(), 2);
    // Only x was set per frame; y = 0 and z = 1 come unchanged from the base skeleton.
    EXPECT_EQ(loaded.frames[7].joints[1].position, Vector3f(7, 0, 1));
    EXPECT_EQ(loaded.frames[7].joints[1].orientation, Quaternionf(0, 0, 0.6f, 0.8f));
    EXPECT_EQ(loaded.frames[7].joints[1].parent, 0);
}

TEST(AnimationFormat, PervertexRoundTrip) {
    TempDir dir;
    ASSERT_TRUE(pervertex()->SaveToFile(dir / "p.mobva"));
    const std::string bytes = readAnimationFile(dir / "p.mobva");
    // The file starts with three letters and then a version byte of 1, which puts the version at
    // index 3. The unknown-version test patches that same index.
    EXPECT_EQ(bytes.substr(0, 4), std::string("TVA\x01", 4));
    MOPervertexAnimation loaded;
    ASSERT_TRUE(loaded.LoadFromResource(*record("store/models/animation/p.mobva", bytes)));
    EXPECT_EQ(loaded.GetName(), "process");
    ASSERT_EQ(loaded.getFrameCount(), 3);
    ASSERT_EQ(loaded.frames[2].buffers.size(), 2u);
    EXPECT_EQ(loaded.frames[2].buffers[1].name, "wall");
    EXPECT_EQ(loaded.frames[2].buffers[1].vertices[0].position, Vector3f(0, 0, -2));
    ASSERT_EQ(loaded.frames[2].tags.size(), 1u);
    EXPECT_EQ(loaded.frames[2].tags[0].name, "smoke");
    EXPECT_EQ(loaded.frames[2].tags[0].position, Vector3f(0, 0, 2));
}

// The parent folder doesn't exist, and saving must report that through its return value and the
// log instead of creating the folder.
TEST(AnimationFormat, SaveReportsAFileThatCannotBeWritten) {
    CapturedLog log;
    EXPECT_FALSE(skeletal()->SaveToFile("/nonexistent/folder/walk.mobsa"));
    EXPECT_FALSE(pervertex()->SaveToFile("/nonexistent/folder/p.mobva"));
    EXPECT_NE(log.entries().find("Can't write"), std::string::npos);
}

// Tries every shorter prefix from nine bytes up to one byte less than the full file, for both
// binary kinds. A cut per-vertex file must give no object, while a cut skeletal file may load with
// fewer frames.
TEST(AnimationFormat, EveryTruncationIsRefused) {
    TempDir dir;
    skeletal()->SaveToFile(dir / "s.mobsa");
    pervertex()->SaveToFile(dir / "p.mobva");
    const struct {
        const char* name;
        std::string bytes;
    } files[] = {{"store/a.mobsa", readAnimationFile(dir / "s.mobsa")}, {"store/a.mobva", readAnimationFile(dir / "p.mobva")}};
    AnimationLoader loader;
    for (const auto& file : files) {
        for (size_t length = 9; length < file.bytes.size(); ++length) {
            auto source = record(file.name, file.bytes.substr(0, length));
            // The loader returns a raw pointer that the caller owns, so it is wrapped at once and
            // released on each pass.
            std::unique_ptr<IContent> animation(loader.load(*source, {}));
            // A cut skeletal file may still hold whole frames; then it never states more than it holds.
            if (auto* loaded = dynamic_cast<MOSkeletalAnimation*>(animation.get())) {
                EXPECT_LE(loaded->getFrameCount(), static_cast<int>(loaded->frames.size()));
            } else {
                // A null result also fails the cast above, so a skeletal file that was refused
                // lands here and passes as well.
                EXPECT_EQ(animation, nullptr) << file.name << " cut at " << length;
            }
        }
    }
}

// When the header states more frames than are stored, the load succeeds with the stored number,
// derives the total time from it and logs the difference.
TEST(AnimationFormat, SkeletalFrameCountFollowsTheStoredFrames) {
    BinaryWriter out;
    out.i32(4);
    out.text("walk");
    out.i32(10);  // rate
    out.i32(5);   // frame count
    out.i32(1);   // joints
    out.i32(2);   // stored frames
    // These two floats agree with the stated 5 frames at rate 10: 0.1 per frame and 0.5 in total.
    // The loaded total must be 2 x 0.1 = 0.2, so the stored 0.5 can't simply be copied.
    out.f32(0.1f);
    out.f32(0.5f);
    for (int frame = 0; frame < 2; ++frame) {
        // Each joint is a parent index, an orientation and a position, in that order; -1 marks a
        // joint without a parent.
        out.i32(-1);
        out.quaternionf({});
        out.vector3f({static_cast<float>(frame), 0, 0});
    }
    CapturedLog log;
    MOSkeletalAnimation loaded;
    ASSERT_TRUE(loaded.LoadFromResource(*record("store/w.mobsa", out.data())));
    EXPECT_EQ(loaded.getFrameCount(), 2);
    EXPECT_NEAR(loaded.getTotalTime(), 0.2f, 1e-6f);
    EXPECT_NE(log.entries().find("states 5 frames but holds 2"), std::string::npos);
}

TEST(AnimationFormat, SkeletalCountsBeyondTheFileAreRefused) {
    // The pairs cover a product too large for 32 bits, a negative count, and 1000 frames with no
    // data behind them. In the last pair zero joints need zero bytes, so comparing the needed
    // bytes with the file size would not be enough to refuse it.
    for (const auto& [joints, stored] : {std::pair{0x7fffffff, 0x7fffffff}, std::pair{-1, 1}, std::pair{1, 1000}, std::pair{0, 0x7fffffff}}) {
        BinaryWriter out;
        // A name of length zero, so the counts follow at once. Nothing comes after the two floats,
        // which means no pose is present for any pair.
        out.i32(0);
        out.i32(10);
        out.i32(1);
        out.i32(joints);
        out.i32(stored);
        out.f32(0.1f);
        out.f32(0.1f);
        MOSkeletalAnimation loaded;
        EXPECT_FALSE(loaded.LoadFromResource(*record("store/w.mobsa", out.data()))) << joints << " x " << stored;
    }
}

// A one-frame, one-quad version-0/1/3 file written by hand.
std::string pervertexFile(const char* magic, int version, bool half) {
    BinaryWriter out;
    // Version 3 stores its lengths and counts in 16 bits, the others in 32.
    const bool wide = version != 3;
    // Without a magic the file begins directly with the name length, which is how version 0 is
    // written here.
    if (magic) {
        out.text(magic);
        out.u8(static_cast<uint8_t>(version));
        out.u32(0);
    }
    if (wide) {
        out.i32(3);
    } else {
        out.u16(3);
    }
    out.text("bob");
    if (wide) {
        out.i32(24);
        out.i32(1);
        out.i32(1);  // geometry count
        // Version 0 has neither this count nor the tag written near the end; versions 1 and 3 have
        // both.
        if (version == 1) out.i32(1);
    } else {
        out.u16(24);
        out.u16(1);
        out.u16(1);
        out.u16(1);
    }
    MOGeometryBuffer geometry = quad("q", 0.5f, -1);
    // The half layout is spelled out by hand: a 16-bit name length, the box, the counts, then
    // vertices and faces. The other layout goes through the geometry's own writer.
    if (half) {
        out.u16(1);
        out.text("q");
        // Two opposite corners of the unit quad. Both have z = 0.5 because the quad is flat.
        const float box[6] = {0, 0, 0.5f, 1, 1, 0.5f};
        for (float value : box) out.u16(binary::floatToHalf(value));
        out.u16(4);
        out.u16(0);
        out.u16(2);
        for (const MOVertex& v : geometry.vertices) {
            // Position, normal and texture coordinates, in the order the half layout stores them.
            const float values[8] = {v.position.x, v.position.y, v.position.z, v.normal.x, v.normal.y, v.normal.z, v.u, v.v};
            for (float value : values) out.u16(binary::floatToHalf(value));
            out.u16(0);
            out.u16(0);
        }
        for (const MOFace& face : geometry.faces)
            for (uint16_t index : face.index) out.u16(index);
    } else {
        geometry.writeBinary(out);
    }
    if (version == 3 || version == 1) {
        // Both versions carry the same tag: version 1 through the tag's own writer, version 3 by
        // hand in half precision. 0.25, 0.5 and 1.5 have exact half forms, so the test can expect
        // the same position from either.
        const MOTag written = tag("t", {0.25f, 0.5f, 1.5f}, 255);
        if (version == 3) {
            out.u16(1);
            out.text("t");
            const float values[10] = {0.25f, 0.5f, 1.5f, 0, 0, 0, 1, 1, 1, 1};
            for (float value : values) out.u16(binary::floatToHalf(value));
            out.u8(255);
            out.u8(0);
            out.u8(1);
            out.u16(binary::floatToHalf(0.5f));
        } else {
            written.writeBinary(out);
        }
    }
    return out.data();
}

// Runs one expected animation through four layouts. The last two cases share magic and version 3,
// so only the extension in the record's name tells half geometry from full geometry.
TEST(AnimationFormat, PervertexVersionsAndLayouts) {
    struct Case {
        const char* label;
        const char* name;
        const char* magic;
        int version;
        bool half;
        size_t tags;
    } cases[] = {
        {"kind 13 without header", "store/a.mobva", nullptr, 0, false, 0},
        {"kind 13 OVA version 1", "store/a.mobva", "OVA", 1, false, 1},
        {"kind 13 version 3: half tags, full geometry", "store/a.mobva", "TVA", 3, false, 1},
        {"kind 12 version 3: half everything", "store/a.vobva", "TVA", 3, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        MOPervertexAnimation loaded;
        ASSERT_TRUE(loaded.LoadFromResource(*record(c.name, pervertexFile(c.magic, c.version, c.half))));
        EXPECT_EQ(loaded.GetName(), "bob");
        EXPECT_EQ(loaded.getFrameRate(), 24);
        ASSERT_EQ(loaded.getFrameCount(), 1);
        ASSERT_EQ(loaded.frames[0].buffers.size(), 1u);
        EXPECT_EQ(loaded.frames[0].buffers[0].vertices[2].position, Vector3f(1, 1, 0.5f));
        EXPECT_EQ(loaded.frames[0].buffers[0].faces[1].index[2], 3);
        ASSERT_EQ(loaded.frames[0].tags.size(), c.tags);
        // The version 0 case has no tags, so element 0 may be read only when the case expects one.
        if (c.tags) {
            EXPECT_EQ(loaded.frames[0].tags[0].position, Vector3f(0.25f, 0.5f, 1.5f));
        }
    }
}

TEST(AnimationFormat, UnknownVersionLoadsEmptyAndIsNeverPlayed) {
    std::string bytes = pervertexFile("TVA", 1, false);
    // Index 3 is the version byte after the three letters of the magic.
    bytes[3] = 7;
    CapturedLog log;
    MOPervertexAnimation loaded;
    // An unknown version is not a failed load: it returns true but leaves no frames. The model
    // then has to refuse the animation, and an update must run with nothing to play.
    EXPECT_TRUE(loaded.LoadFromResource(*record("store/a.mobva", bytes)));
    EXPECT_EQ(loaded.getFrameCount(), 0);
    MOModel model;
    EXPECT_FALSE(model.AddAnimation(&loaded));
    model.update(1.0f);
}

TEST(AnimationFormat, HalfPrecisionWidening) {
    // Sign, five exponent bits with a bias of 15, ten fraction bits: 0x3c00 has exponent 15, hence
    // 2^0 = 1, and 0xc000 has the sign set and exponent 16, hence -2.
    EXPECT_EQ(binary::halfToFloat(0x3c00), 1.0f);
    EXPECT_EQ(binary::halfToFloat(0xc000), -2.0f);
    EXPECT_EQ(binary::halfToFloat(0x0001), 5.9604645e-8f);  // smallest subnormal
    EXPECT_EQ(binary::halfToFloat(0x7c00), std::numeric_limits<float>::infinity());
    // NaN never compares equal, even to itself, so it needs isnan.
    EXPECT_TRUE(std::isnan(binary::halfToFloat(0x7e00)));
    // Each value fits a half exactly, so the trip there and back must lose nothing. The last is
    // 2^-14, the smallest normal half.
    for (float value : {0.0f, 0.5f, -3.25f, 1024.0f, 6.1035156e-5f}) {
        EXPECT_EQ(binary::halfToFloat(binary::floatToHalf(value)), value);
    }
}

// The delimiter x is needed because the text itself contains a closing parenthesis followed by a
// quote, which would end a plain raw string. The wing's vertex moves from z = 0 to z = 2, and only
// the first frame has a tag.
const char* kXmlPervertex = R"x(<root>
  <animation name="flap" frames="2" frameRate="10">
    <frame>
      <meshes count="1"><mesh name="wing"><verts vertsCount="1" weightsCount="0"><vert coord="(0;0;0)" normal="(0;0;1)" texCoord="(0;0)" weights="0"/></verts></mesh></meshes>
      <tags count="1"><tag name="tip" position="(1;0;0)" rotation="(0;0;0;1)" scale="(1;1;1)" parent_bone="255" enabled="true"/></tags>
    </frame>
    <frame>
      <meshes count="1"><mesh name="wing"><verts vertsCount="1" weightsCount="0"><vert coord="(0;0;2)" normal="(0;0;1)" texCoord="(0;0)" weights="0"/></verts></mesh></meshes>
    </frame>
  </animation>
</root>)x";

TEST(AnimationFormat, XmlPervertex) {
    MOPervertexAnimation loaded;
    ASSERT_TRUE(loaded.LoadFromResource(*record("store/a.moxva", kXmlPervertex)));
    EXPECT_EQ(loaded.GetName(), "flap");
    ASSERT_EQ(loaded.getFrameCount(), 2);
    EXPECT_EQ(loaded.frames[1].buffers[0].vertices[0].position, Vector3f(0, 0, 2));
    ASSERT_EQ(loaded.frames[0].tags.size(), 1u);
    EXPECT_EQ(loaded.frames[0].tags[0].position, Vector3f(1, 0, 0));

    std::string overflow = kXmlPervertex;
    // The replaced text is ten characters long and occurs first in the animation element. The two
    // frame elements now exceed the stated count of 1.
    overflow.replace(overflow.find(R"x(frames="2")x"), 10, R"x(frames="1")x");
    CapturedLog log;
    // Loads into the object that still holds two frames from the first load; a refused file must
    // leave none of them behind.
    EXPECT_FALSE(loaded.LoadFromResource(*record("store/a.moxva", overflow)));
    EXPECT_NE(log.entries().find("Frames buffer overflow"), std::string::npos);
    EXPECT_TRUE(loaded.frames.empty());
}

// Each set flag bit takes the next number of the frame. The root's 65 is 64 + 1 and takes two, the
// child's 4 takes one, which makes the 3 animated components.
TEST(AnimationFormat, XmlSkeletalComposesParentsAndTakesValuesByFlag) {
    const char* text = R"x(<root>
  <animation name="nod" frames="2" frameRate="5" animatedComponents="3">
    <baseframe joints="2">
      <joint parent="-1" transFlag="65" ipos="(0;0;0)" iorient="(0;0;0;1)"/>
      <joint parent="0" transFlag="4" ipos="(0;0;1)" iorient="(0;0;0;1)"/>
    </baseframe>
    <frame>2 1 5</frame>
    <frame>3 -1</frame>
  </animation>
</root>)x";
    CapturedLog log;
    MOSkeletalAnimation loaded;
    ASSERT_TRUE(loaded.LoadFromResource(*record("store/a.moxsa", text)));
    EXPECT_EQ(loaded.GetName(), "nod");
    ASSERT_EQ(loaded.getFrameCount(), 2);
    // Root: x = 2 then w = 1; child: z = 5 relative to the root.
    EXPECT_EQ(loaded.frames[0].joints[0].position, Vector3f(2, 0, 0));
    // The child's own (0, 0, 5) is added to the root's (2, 0, 0).
    EXPECT_EQ(loaded.frames[0].joints[1].position, Vector3f(2, 0, 5));
    // Too few values: the child keeps its base z.
    EXPECT_EQ(loaded.frames[1].joints[1].position, Vector3f(3, 0, 1));
    EXPECT_NE(log.entries().find("too few values"), std::string::npos);
}

TEST(AnimationFormat, LoaderPicksTheClassByKind) {
    AnimationLoader loader;
    CapturedLog log;
    EXPECT_EQ(loader.load(*record("store/a.png", "x"), {}), nullptr);
    EXPECT_NE(log.entries().find("Unknown animation type"), std::string::npos);
    std::unique_ptr<IContent> xml(loader.load(*record("store/a.moxva", kXmlPervertex), {}));
    EXPECT_NE(dynamic_cast<MOPervertexAnimation*>(xml.get()), nullptr);
}

TEST(MorphTransform, MissingMeshAndShortFramesAreSkipped) {
    std::unique_ptr<MOPervertexAnimation> owned = pervertex();
    MOPervertexAnimation& animation = *owned;
    MOMesh mesh;
    // Assigns only the geometry part of the mesh, leaving its other members as constructed.
    static_cast<MOGeometryBuffer&>(mesh) = quad("door", 0.0f, -1);
    mesh.buildDrawData();
    CapturedLog log;
    animation.Transform(mesh, 0, 1, 0.5f);
    EXPECT_NE(log.entries().find("Mesh 'door' not found"), std::string::npos);
    // A frame b without the buffer that frame a has.
    animation.frames[1].buffers.resize(1);
    mesh.name = "wall";
    animation.Transform(mesh, 0, 1, 0.5f);
    // The mesh must stay where it was. Blending halfway to the roof of frame 1 by mistake would
    // give z = 0.5.
    EXPECT_EQ(mesh.drawVertices[0].position.z, 0.0f);
    // Single-buffer frames apply to a mesh of any name.
    animation.frames[0].buffers.resize(1);
    animation.Transform(mesh, 0, 1, 1.0f);
    EXPECT_EQ(mesh.drawVertices[0].position.z, 1.0f);
}

}  // namespace
}  // namespace tesk::test
