/*
 * Runs particle emitters from small XML libraries and checks their motion, counts, handles and
 * drawing without a graphics device. A library is opened into a file handle, emitters are loaded
 * from it by name into handles of their own, and after restart() each update() moves one emitter
 * on by a number of milliseconds. The numbers in the fixture are chosen so that births, deaths and
 * positions can be worked out by hand. Further tests cover what the library parser refuses, how it
 * writes a library back, and the effects the game ships with.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/particles/ParticleKit.h"
#include "platform/particles/ParticleLibrary.h"
#include "support/CapturedLog.h"

using tesk::particles::ParticleKit;
using tesk::particles::ParticleLibrary;

namespace {

// A straight-up fountain: 8 per second for 1 s, each particle 0.5 s at 4 units/s, no spread
// (steps of 125 ms are exact in binary).
const std::string kLibrary = R"(<ptc version="1">
  <emitter name="fountain" texture="soft.png" loop="0" duration="1" rate="8" max="100"
           life="0.5 0.5" speed="4 4" cone="0" direction="0 1 0" size="2 2" color="ff102030 00102030"/>
  <folder name="fx">
    <emitter name="burst" texture="spark.png" blend="add" loop="0" duration="0.1" burst="8"
             max="8" life="1 1" size="1 1" gravity="0 -10 0"/>
    <folder name="deep">
      <emitter name="loop" texture="soft.png" rate="100" max="20" life="1 1" size="1 1"/>
    </folder>
  </folder>
</ptc>)";

class ParticleKitTest : public ::testing::Test {
protected:
    // A file handle above zero means the library was accepted; a refused one gives 0 and ends the
    // test here.
    void SetUp() override {
        kit.initialize(1.0f);
        file = kit.openFromMemory(kLibrary.data(), kLibrary.size(), "fixture.ptc");
        ASSERT_GT(file, 0);
    }
    ParticleKit kit;
    int file = 0;
};

// At 8 per second a step of 0.125 s brings exactly one particle. Each lives 0.5 s, or four steps,
// so from the fourth step on every birth is matched by a death and the count stays at 4.
TEST_F(ParticleKitTest, EmitsMovesAndDiesAsItsParametersSay) {
    const int h = kit.loadEmitter(file, "fountain");
    ASSERT_GT(h, 0);
    const float origin[3] = {5.0f, 0.0f, -2.0f};
    ASSERT_EQ(kit.setPosition(h, origin), ParticleKit::kSuccess);
    kit.restart(h);
    // 125 ms steps: one particle per step at the origin, then moving up 0.5 per step.
    EXPECT_FALSE(kit.update(h, 125.0));
    EXPECT_EQ(kit.liveCount(h), 1);
    for (int i = 0; i < 3; ++i) {
        kit.update(h, 125.0);
    }
    EXPECT_EQ(kit.liveCount(h), 4);
    float highest = 0.0f;
    for (int i = 0; i < kit.liveCount(h); ++i) {
        float p[3];
        ASSERT_TRUE(kit.particlePosition(h, i, p));
        EXPECT_FLOAT_EQ(p[0], 5.0f);
        EXPECT_FLOAT_EQ(p[2], -2.0f);
        highest = std::max(highest, p[1]);
    }
    EXPECT_FLOAT_EQ(highest, 1.5f);  // born at step 1, moved in steps 2 to 4
    // Lifetime caps the population at 4 while emitting.
    for (int i = 0; i < 4; ++i) {
        kit.update(h, 125.0);
    }
    EXPECT_EQ(kit.liveCount(h), 4);
    EXPECT_FALSE(kit.playedToEnd(h)) << "emission is over, its particles still fly";
    // Emission ends at 1 s; the last particle dies 0.5 s later and the emitter reports finished.
    bool finished = false;
    // Eight steps have used up the one second of emission. The last particle was born in the
    // eighth and lives four more steps, so the end must be reported on the fourth update; the
    // limit of 20 only keeps a failing run from looping forever.
    int steps = 0;
    while (!finished && steps < 20) {
        finished = kit.update(h, 125.0);
        ++steps;
    }
    EXPECT_TRUE(finished);
    EXPECT_EQ(steps, 4);
    EXPECT_EQ(kit.liveCount(h), 0);
    EXPECT_FALSE(kit.isRunning(h));
    EXPECT_TRUE(kit.playedToEnd(h));
}

TEST_F(ParticleKitTest, BurstFallsUnderGravityAndInterruptLetsParticlesDie) {
    const int h = kit.loadEmitter(file, "burst");
    kit.restart(h);
    // An update of zero milliseconds is enough to release the burst, so all 8 particles exist
    // before any time has passed.
    kit.update(h, 0.0);
    EXPECT_EQ(kit.liveCount(h), 8);
    kit.update(h, 500.0);
    float p[3];
    ASSERT_TRUE(kit.particlePosition(h, 0, p));
    // The speed becomes -5 first and the whole half second is then moved at that speed, giving
    // -2.5. The exact fall would be -1.25, so changing the order or the method of integration
    // shows up here.
    EXPECT_NEAR(p[1], -2.5f, 1e-4f);  // v = -10 * 0.5 applied before the move

    const int l = kit.loadEmitter(file, "loop");
    kit.restart(l);
    kit.update(l, 100.0);
    // 100 per second for 0.1 s gives 10, still below the emitter's maximum of 20.
    EXPECT_EQ(kit.liveCount(l), 10);
    kit.setInterrupt(l, true);
    // With emission interrupted the count stays at 10 instead of climbing to 20. The particles are
    // about 0.5 s into their life of 1 s, so the emitter is not finished yet; the next 600 ms
    // takes them past it.
    EXPECT_FALSE(kit.update(l, 500.0));
    EXPECT_EQ(kit.liveCount(l), 10);
    EXPECT_TRUE(kit.update(l, 600.0));
    EXPECT_EQ(kit.liveCount(l), 0);
}

TEST_F(ParticleKitTest, StopCopyFindAndHandles) {
    EXPECT_EQ(kit.loadEmitter(file, "missing"), 0);
    const int a = kit.loadEmitter(file, "loop");
    const int b = kit.duplicate(a);
    // The original still holds its handle, so the copy gets a higher one.
    ASSERT_GT(b, a);
    EXPECT_EQ(kit.name(b), "loop");
    EXPECT_EQ(kit.kindId(a), kit.kindId(b));
    kit.restart(a);
    kit.restart(b);
    kit.update(a, 100.0);
    kit.update(b, 100.0);
    // Stopping removes the particles at once, unlike an interrupt, which lets them live out their
    // time.
    EXPECT_EQ(kit.stop(a), ParticleKit::kSuccess);
    EXPECT_EQ(kit.liveCount(a), 0);
    EXPECT_FALSE(kit.isRunning(a));
    EXPECT_EQ(kit.liveCount(b), 10);  // the copy runs on its own
    EXPECT_EQ(kit.unload(a), ParticleKit::kSuccess);
    EXPECT_EQ(kit.unload(a), ParticleKit::kFailure);
    // A handle given back by unload() is handed out again, so an old copy of the number may later
    // mean a different emitter. Here it was "loop" before and is "burst" now.
    EXPECT_EQ(kit.loadEmitter(file, "burst"), a);  // lowest free handle again
    // An unknown handle is answered with 0 or false rather than treated as an error that stops the
    // program.
    EXPECT_EQ(kit.duplicate(999), 0);
    EXPECT_FALSE(kit.isRunning(999));
    // A scale of zero is refused.
    EXPECT_EQ(kit.setScale(b, 0.0f), ParticleKit::kFailure);
    EXPECT_EQ(kit.setScale(b, 2.0f), ParticleKit::kSuccess);
    EXPECT_FLOAT_EQ(kit.getScale(b), 2.0f);
    // The position only moves while the position mode is on.
    const float at[3] = {1.0f, 2.0f, 3.0f};
    kit.setPositionMode(b, false);
    EXPECT_EQ(kit.setPosition(b, at), ParticleKit::kFailure);
    kit.setPositionMode(b, true);
    EXPECT_EQ(kit.setPosition(b, at), ParticleKit::kSuccess);
    float got[3];
    kit.getPosition(b, got);
    EXPECT_FLOAT_EQ(got[2], 3.0f);
}

// Setting the time back to zero restarts the emission clock but leaves the particles alone, so new
// ones join those already flying.
TEST_F(ParticleKitTest, LoopModesAndTimePositionRunEmissionAgainWithoutKillingParticles) {
    const int h = kit.loadEmitter(file, "fountain");
    kit.restart(h);
    for (int i = 0; i < 8; ++i) {
        kit.update(h, 125.0);  // to the end of its one second of emission
    }
    ASSERT_EQ(kit.liveCount(h), 4);
    EXPECT_EQ(kit.setTimePosition(h, 0.0), ParticleKit::kSuccess);
    EXPECT_EQ(kit.liveCount(h), 4) << "the particles in flight stay";
    for (int i = 0; i < 4; ++i) {
        // Without the new time position the emitter would have finished on the fourth of these
        // updates, as the first test shows.
        EXPECT_FALSE(kit.update(h, 125.0)) << "emitting again instead of dying out, step " << i;
    }
    EXPECT_EQ(kit.liveCount(h), 4);
    // Negative times and unknown handles are both refused.
    EXPECT_EQ(kit.setTimePosition(h, -1.0), ParticleKit::kFailure);
    EXPECT_EQ(kit.setTimePosition(999, 0.0), ParticleKit::kFailure);

    EXPECT_FALSE(kit.isLooping(h));
    // The loop mode set on a handle wins over the library: "fountain" has loop="0" and loops now,
    // and "loop" is made to stop below.
    kit.setLoopMode(h, ParticleKit::kAlwaysLoop);
    EXPECT_TRUE(kit.isLooping(h));
    const int l = kit.loadEmitter(file, "loop");
    kit.setLoopMode(l, ParticleKit::kNeverLoop);
    EXPECT_FALSE(kit.isLooping(l));
}

// The walk covers the current folder only and gives its emitters before its subfolders; an entry
// for a folder has isEmitter false. Entering a folder changes what the next findFirst() starts
// from.
TEST_F(ParticleKitTest, WalksFoldersAndQueuesOneAtlasPerTexture) {
    ParticleKit::Entry entry;
    ASSERT_TRUE(kit.findFirst(file, entry));
    EXPECT_EQ(entry.name, "fountain");
    EXPECT_TRUE(entry.isEmitter);
    ASSERT_TRUE(kit.findNext(file, entry));
    EXPECT_EQ(entry.name, "fx");
    EXPECT_FALSE(entry.isEmitter);
    ASSERT_EQ(kit.setCurrentFolder(file, "fx"), ParticleKit::kSuccess);
    ASSERT_TRUE(kit.findFirst(file, entry));
    EXPECT_EQ(entry.name, "burst");
    ASSERT_EQ(kit.setCurrentFolder(file, ".."), ParticleKit::kSuccess);
    EXPECT_EQ(kit.setCurrentFolder(file, "nowhere"), ParticleKit::kFailure);

    ParticleKit::AtlasChange change;
    // Three emitters name only two textures, soft.png twice, so two changes are queued, in the
    // order the textures first appear. Each call takes one change out of the queue.
    ASSERT_TRUE(kit.nextAtlasChange(change));
    EXPECT_EQ(change.kind, 0);
    EXPECT_EQ(change.file, "soft.png");
    ASSERT_TRUE(kit.nextAtlasChange(change));
    EXPECT_EQ(change.file, "spark.png");
    EXPECT_EQ(change.index, 1);
    EXPECT_FALSE(kit.nextAtlasChange(change));
}

TEST_F(ParticleKitTest, DrawsCameraFacingQuadsWithFadingColour) {
    const int h = kit.loadEmitter(file, "fountain");
    kit.restart(h);
    kit.update(h, 125.0);
    // The 250 ms bring two more particles at 8 per second, which makes three quads in all.
    kit.update(h, 250.0);  // first particle at half of its life
    const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    kit.setViewMatrix(identity);
    const ParticleKit::Portion portion = kit.prepareDraw(h);
    ASSERT_EQ(portion.count, 3);
    EXPECT_EQ(portion.atlas, 0);
    EXPECT_FALSE(portion.intense);
    ParticleKit::Quad quad;
    ASSERT_TRUE(kit.nextQuad(h, quad));
    // Corner 0 to corner 1 runs along +x and corner 3 to corner 0 along +y, so corner 0 is the
    // upper left one under the identity view.
    EXPECT_FLOAT_EQ(quad.corners[1][0] - quad.corners[0][0], 2.0f);  // size 2, facing +z
    EXPECT_FLOAT_EQ(quad.corners[0][1] - quad.corners[3][1], 2.0f);
    EXPECT_EQ(quad.argb & 0x00ffffffu, 0x00102030u);
    // Alpha goes from ff to 00 over the life; half of 255 is 127.5, rounded up to 0x80. Red, green
    // and blue are the same at both ends and so stay put.
    EXPECT_EQ(quad.argb >> 24, 0x80u);
    ASSERT_TRUE(kit.nextQuad(h, quad));
    ASSERT_TRUE(kit.nextQuad(h, quad));
    EXPECT_FALSE(kit.nextQuad(h, quad));
    // Once the quads are used up the next portion is empty, which is how a drawing loop knows to
    // stop.
    EXPECT_EQ(kit.nextPortion(h).count, 0);
}

TEST(ParticleLibraryTest, RefusesBadOrMissingFields) {
    // Left without its closing "/>" so that a case can add one more attribute. The same text
    // closed as it stands is accepted at the end of the test, so each case built on it fails
    // because of what it adds.
    const std::string body = R"(<emitter name="a" texture="t.png" max="4" life="1 1" size="1 1")";
    const struct {
        const char* what;
        std::string text;
    } cases[] = {
        {"not xml", "<ptc version=\"1\">"},
        {"wrong root", "<library/>"},
        {"wrong version", "<ptc version=\"2\"/>"},
        {"no name", R"(<ptc version="1"><emitter texture="t.png" max="4" life="1 1" size="1 1"/></ptc>)"},
        {"no texture", R"(<ptc version="1"><emitter name="a" max="4" life="1 1" size="1 1"/></ptc>)"},
        {"no life", R"(<ptc version="1"><emitter name="a" texture="t.png" max="4" size="1 1"/></ptc>)"},
        {"short life", "<ptc version=\"1\">" + std::string(R"(<emitter name="a" texture="t.png" max="4" life="1" size="1 1"/>)") + "</ptc>"},
        {"word in number", "<ptc version=\"1\">" + body + " rate=\"fast\"/></ptc>"},
        {"nan", "<ptc version=\"1\">" + body + " rate=\"nan\"/></ptc>"},
        {"negative rate", "<ptc version=\"1\">" + body + " rate=\"-1\"/></ptc>"},
        {"huge max", R"(<ptc version="1"><emitter name="a" texture="t.png" max="1e9" life="1 1" size="1 1"/></ptc>)"},
        {"bad colour", "<ptc version=\"1\">" + body + " color=\"red blue\"/></ptc>"},
        {"bad blend", "<ptc version=\"1\">" + body + " blend=\"multiply\"/></ptc>"},
        {"path in texture", R"(<ptc version="1"><emitter name="a" texture="../x.png" max="4" life="1 1" size="1 1"/></ptc>)"},
        {"zero direction", "<ptc version=\"1\">" + body + " direction=\"0 0 0\"/></ptc>"},
        {"twice", "<ptc version=\"1\">" + body + "/>" + body + "/></ptc>"},
    };
    // Each text goes through the parser and the kit, because the parser keeps its reason in
    // fault() while the kit logs it and returns 0.
    for (const auto& c : cases) {
        ParticleLibrary library;
        tesk::test::CapturedLog log;
        EXPECT_FALSE(library.parse(c.text.data(), c.text.size())) << c.what;
        EXPECT_NE(library.fault(), "") << c.what;
        // Nothing may be left over from a refused text, even in the "twice" case, where the first
        // emitter is valid by itself.
        EXPECT_EQ(library.root().emitters.size(), 0u) << c.what;
        ParticleKit kit;
        EXPECT_EQ(kit.openFromMemory(c.text.data(), c.text.size(), "case.ptc"), 0) << c.what;
        // One line, naming the file and why.
        EXPECT_EQ(log.count("ParticleKit::openFromMemory() Particle library 'case.ptc' refused: "), 1u)
            << c.what << "\n"
            << log.entries();
        // Counts the log entries by their class attribute, so a second message of any wording
        // would fail the case.
        EXPECT_EQ(log.count("class="), 1u) << c.what << "\n" << log.entries();
    }
    ParticleLibrary good;
    const std::string text = "<ptc version=\"1\">" + body + "/></ptc>";
    EXPECT_TRUE(good.parse(text.data(), text.size()));
}

// Compares the emitters field by field through their equality, and then the text: writing the
// library that was read back must give the same XML again.
TEST(ParticleLibraryTest, WriterMirrorsReader) {
    ParticleLibrary library;
    ASSERT_TRUE(library.parse(kLibrary.data(), kLibrary.size()));
    const std::string written = library.toXml();
    ParticleLibrary again;
    ASSERT_TRUE(again.parse(written.data(), written.size()));
    for (const char* name : {"fountain", "burst", "loop"}) {
        // The lookup goes by name alone and also reaches emitters inside nested folders; it is
        // checked before the result is dereferenced.
        ASSERT_TRUE(again.find(name)) << name;
        EXPECT_EQ(*again.find(name), *library.find(name)) << name;
    }
    EXPECT_EQ(again.toXml(), written);
    EXPECT_EQ(again.root().folders.at(0).folders.at(0).name, "deep");
}

TEST(ParticleLibraryTest, TheDefaultLibraryHoldsTheGamesEffectsLookingLikeTheirNames) {
    // The path is relative, so the test has to run from the folder that holds store.
    std::ifstream in("store/particles/default.ptc", std::ios::binary);
    ASSERT_TRUE(in) << "store/particles/default.ptc";
    std::stringstream text;
    text << in.rdbuf();
    const std::string bytes = text.str();
    ParticleKit kit;
    const int file = kit.openFromMemory(bytes.data(), bytes.size(), "store/particles/default.ptc");
    ASSERT_GT(file, 0);
    const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    kit.setViewMatrix(identity);
    // One-shot sparks: a burst that dies out by itself, drawn additively.
    for (const char* name : {"item_death", "mole_hit", "shoot_range"}) {
        const int h = kit.loadEmitter(file, name);
        ASSERT_GT(h, 0) << name;
        EXPECT_FALSE(kit.isLooping(h)) << name;
        kit.restart(h);
        kit.update(h, 16.0);
        EXPECT_GT(kit.liveCount(h), 5) << name;
        bool finished = false;
        // At 16 ms a step this allows 3.2 s for the effect to die out; one that kept emitting
        // would leave the loop with finished still false.
        for (int i = 0; i < 200 && !finished; ++i) {
            finished = kit.update(h, 16.0);
        }
        EXPECT_TRUE(finished) << name;
    }
    // An emitter that was loaded but never restarted has nothing to draw.
    EXPECT_TRUE(kit.prepareDraw(kit.loadEmitter(file, "item_death")).count == 0);
    // Earth from a mole hit is thrown up, z being up on the farm.
    const int hit = kit.loadEmitter(file, "mole_hit");
    kit.restart(hit);
    kit.update(hit, 16.0);
    // The short update above releases the burst; this longer one gives the particles time to rise.
    kit.update(hit, 100.0);
    float height = 0.0f;
    for (int i = 0; i < kit.liveCount(hit); ++i) {
        float p[3];
        kit.particlePosition(hit, i, p);
        // Adds up each particle's share of the mean height, so single pieces may fly low as long
        // as the average is above 1.
        height += p[2] / static_cast<float>(kit.liveCount(hit));
    }
    EXPECT_GT(height, 1.0f);
    // Snow keeps falling: after ten seconds there are many flakes, all moving down.
    const int snow = kit.loadEmitter(file, "snow");
    ASSERT_GT(snow, 0);
    EXPECT_TRUE(kit.isLooping(snow));
    kit.restart(snow);
    // 125 steps of 16 ms make 2 s; with the 100 ms and the 8 s further down the snow runs for 10.1
    // s.
    for (int i = 0; i < 125; ++i) {
        EXPECT_FALSE(kit.update(snow, 16.0));
    }
    float before[3];
    // Index 0 has to mean the same flake in both readings, or the comparison would be between two
    // different ones.
    ASSERT_TRUE(kit.particlePosition(snow, 0, before));  // none has died yet: the first flake
    kit.update(snow, 100.0);
    float after[3];
    kit.particlePosition(snow, 0, after);
    EXPECT_LT(after[2], before[2]);
    for (int i = 0; i < 500; ++i) {
        EXPECT_FALSE(kit.update(snow, 16.0));
    }
    EXPECT_GT(kit.liveCount(snow), 200);
    // The magic light is a soft additive glow that keeps going.
    const int light = kit.loadEmitter(file, "magic_light");
    ASSERT_GT(light, 0);
    kit.restart(light);
    // 4.8 s of updates, so that the glow is judged in its steady state and not just after its
    // start.
    for (int i = 0; i < 300; ++i) {
        kit.update(light, 16.0);
    }
    const ParticleKit::Portion glow = kit.prepareDraw(light);
    EXPECT_GT(glow.count, 10);
    EXPECT_TRUE(glow.intense);
}

}  // namespace
