/*
 * Drives a text field by key events and compares the typed text, the caret index, the blink and
 * what is drawn. Keys go to the root container, which hands them to the focused field, so a test
 * gives the focus before it types; some keys are sent straight to a second field to leave the
 * focus out. Blinking depends on the total of the shared real-time clock, which tests set by hand
 * before a Draw and the fixture puts back to 0 afterwards.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LayoutFixture.h"
#include "core/Timer.h"
#include "gui/Container.h"
#include "gui/Edit.h"

namespace tesk::test {
namespace {

using namespace tesk::GUI;

class EditTest : public LayoutTest {
protected:
    void SetUp() override {
        LayoutTest::SetUp();
        edit = new Edit("edit", &root);
        edit->set_positioning(kAbsolute);
        // The field is 300 wide and 50 high, with its vertical middle at 125, the number the caret
        // test expects.
        edit->set_rect(100, 100, 400, 150);
        edit->SetSkin(skin, "default");
        root.addChild(edit);
    }
    void TearDown() override {
        // The clock is shared by the whole process, so a time set by one test must not reach the
        // next.
        clock().total = 0;
        LayoutTest::TearDown();
    }
    static Timer::Clock& clock() { return Timer::getInstance()->clock(Timer::kRealClock); }
    // The key code travels above the low 16 bits of the raw value and the character goes
    // separately, so a test can pair them freely or leave either at 0.
    void press(int32_t code, char16_t character) { root.dispatchKey(false, code << 16, 0, character); }
    void type(const std::u16string& text) {
        for (char16_t c : text) {
            // Letters a to z are sent with the code of their capital, as 'a' is 97 and 97 - 32 =
            // 65. Other characters use their own value as the code.
            press(c >= u'a' && c <= u'z' ? c - 32 : c, c);
        }
    }
    Container root{nullptr};
    Edit* edit = nullptr;
};

TEST_F(EditTest, OnlyLettersAndDigitsAreTypedUpToElevenCharacters) {
    struct Case {
        const char* what;
        std::u16string start;
        std::vector<std::pair<int32_t, char16_t>> keys;  // key code, character
        std::u16string result;
    };
    // Code and character are judged separately: code 46 adds nothing even with the letter x, while
    // code 0 with a Cyrillic letter adds that letter.
    const Case cases[] = {
        {"letters and digits", u"", {{65, u'a'}, {66, u'B'}, {49, u'1'}}, u"aB1"},
        {"letters of other scripts",
         u"",
         {{0, u'\u0416'}, {0, u'\u00E9'}, {0, u'\u0491'}},
         u"\u0416\u00E9\u0491"},
        {"full stop, space and punctuation are ignored",
         u"ab",
         {{190, u'.'}, {32, u' '}, {189, u'-'}, {0, u'!'}, {0, u'_'}},
         u"ab"},
        {"the delete key changes nothing, whatever it types",
         u"ab",
         {{46, 0}, {46, u'.'}, {46, u'x'}},
         u"ab"},
        {"no character, no text", u"ab", {{65, 0}}, u"ab"},
        {"backspace erases the last character", u"abc", {{8, 0}, {8, 8}}, u"a"},
        {"backspace on an empty field", u"", {{8, 0}}, u""},
        {"a twelfth letter is refused", u"abcdefghijk", {{76, u'l'}}, u"abcdefghijk"},
        {"after a backspace there is room again", u"abcdefghijk", {{8, 0}, {77, u'm'}}, u"abcdefghijm"},
    };
    root.setFocus(edit);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Setting the text starts each case afresh, so no case leans on the one before. The focus
        // given above stays in place.
        edit->set_text(c.start);
        for (const auto& [code, character] : c.keys) {
            press(code, character);
        }
        EXPECT_TRUE(edit->get_typed() == c.result);
        // The caret stands behind the last character, so its index equals the length, also after
        // erasing or a refused key.
        EXPECT_EQ(edit->get_caret(), int32_t(c.result.size()));
    }
}

// An offered name is kept as it is or replaced whole: the first key that edits wipes it.
TEST_F(EditTest, ASuggestedTextIsReplacedByTheFirstKeyThatEdits) {
    struct Case {
        const char* what;
        std::vector<std::pair<int32_t, char16_t>> keys;  // key code, character
        std::u16string result;
    };
    const Case cases[] = {
        {"a letter replaces it", {{65, u'A'}, {78, u'n'}, {78, u'n'}}, u"Ann"},
        {"a digit replaces it", {{50, u'2'}}, u"2"},
        {"backspace wipes it whole", {{8, 0}}, u""},
        {"ignored keys keep it", {{190, u'.'}, {46, 0}, {32, u' '}}, u"Player"},
        {"after an ignored key a letter still replaces it", {{32, u' '}, {66, u'B'}}, u"B"},
    };
    root.setFocus(edit);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each call makes the offered name replaceable again. Ignored keys do not use this up: a
        // space leaves "Player" whole and the B after it still wipes it, which gives "B".
        edit->suggest(u"Player");
        for (const auto& [code, character] : c.keys) {
            press(code, character);
        }
        EXPECT_TRUE(edit->get_typed() == c.result);
        EXPECT_EQ(edit->get_caret(), int32_t(c.result.size()));
    }
    edit->suggest(u"Player");
    // The first letter wipes "Player" and leaves "a"; the second finds ordinary text and is added
    // to it.
    type(u"a");
    type(u"b");
    EXPECT_TRUE(edit->get_typed() == u"ab") << "only the first key replaces";
    edit->set_text(u"Kim");
    type(u"o");
    EXPECT_TRUE(edit->get_typed() == u"Kimo") << "a set text is the player's own and grows";
}

TEST_F(EditTest, TypingRestartsTheBlinkEvenWhenTheFieldIsFull) {
    edit->set_text(u"abcdefghijk");
    EXPECT_FALSE(edit->isBlinking());
    press(8, 0);
    EXPECT_EQ(edit->get_typed().size(), 11u) << "without focus the field hears no keys";

    // This field gets its keys through OnKeyDown directly and never has the focus, so a blink seen
    // here was started by the key handling and not by gaining focus.
    Edit quiet("q", &root);
    quiet.OnKeyDown(0, 8 << 16, 0, 0);
    EXPECT_FALSE(quiet.isBlinking()) << "backspace on an empty field restarts nothing";
    quiet.OnKeyDown(0, 190 << 16, 0, u'.');
    EXPECT_FALSE(quiet.isBlinking()) << "an ignored character restarts nothing";
    quiet.set_text(u"abcdefghijk");
    clock().total = 1000;
    // The twelfth letter is dropped but still counts as typing, unlike the two ignored keys above:
    // the blink starts and the caret shows at once.
    quiet.OnKeyDown(0, 76 << 16, 0, u'l');
    EXPECT_TRUE(quiet.isBlinking());
    EXPECT_TRUE(quiet.isCaretShown());
    EXPECT_EQ(quiet.get_typed().size(), 11u);
}

TEST_F(EditTest, CaretBlinksEveryHalfSecondWhileFocusedAndGoesOnBlur) {
    // Gaining the focus shows the caret and starts its timing, so the clock has to be set first.
    clock().total = 10000;
    root.setFocus(edit);
    ASSERT_TRUE(edit->isCaretShown());
    struct Frame {
        uint32_t now;
        bool shown;
    };
    // It turns at the first frame more than 500 ms after its last change.
    for (const Frame& f :
         {Frame{10500, true}, Frame{10501, false}, Frame{10900, false}, Frame{11002, true}}) {
        clock().total = f.now;
        // Draw is what turns the caret. At 10500 exactly 500 ms have passed, which is not yet
        // more; 10501 hides it and becomes the new start. 10900 is only 399 ms later, and 11002 is
        // 501 ms later and shows it again.
        edit->Draw();
        EXPECT_EQ(edit->isCaretShown(), f.shown) << f.now;
    }
    root.setFocus(nullptr);
    EXPECT_FALSE(edit->isCaretShown());
    // Far more than half a second has gone by, so a blink still running would turn the caret on
    // here.
    clock().total = 20000;
    edit->Draw();
    EXPECT_FALSE(edit->isCaretShown()) << "no blinking without focus";
}

TEST_F(EditTest, CaretStandsAfterTheTextOrInTheMiddleOfAnEmptyField) {
    const Rect area = edit->get_textRect();
    Rect caret = edit->get_caretRect();
    EXPECT_FLOAT_EQ(caret.right - caret.left, 32.0f);
    // An empty field has no text to stand behind, so the caret is centred in the text area in both
    // directions.
    EXPECT_FLOAT_EQ((caret.left + caret.right) / 2.0f, (area.left + area.right) / 2.0f);
    EXPECT_FLOAT_EQ((caret.top + caret.bottom) / 2.0f, 125.0f);

    edit->set_text(u"abc");
    caret = edit->get_caretRect();
    // A copy is kept because caret is filled again for the longer text.
    const Rect shortCaret = caret;
    // Within rounding: the caret's sides are reckoned from its middle.
    EXPECT_NEAR(caret.right - caret.left, caret.bottom - caret.top, 1e-3f) << "a square as high as the text";
    edit->set_text(u"abcdef");
    caret = edit->get_caretRect();
    EXPECT_GT((caret.left + caret.right) / 2.0f, (shortCaret.left + shortCaret.right) / 2.0f)
        << "more text moves the caret right";
    EXPECT_LT(caret.right, area.right);

    // The caret is a textured quad drawn between two flushes.
    root.setFocus(edit);
    // With the focus given the caret is drawn, and with the older records dropped the last draw is
    // its quad: two triangles, depth test off and blending on.
    device->clearRecords();
    edit->Draw();
    const auto& draws = device->getDraws();
    ASSERT_GE(draws.size(), 3u) << "body, text and caret";
    EXPECT_EQ(draws.back().primitiveCount, 2u);
    EXPECT_EQ(draws.back().renderStates[gfx::RS::ZEnable], 0u);
    EXPECT_EQ(draws.back().renderStates[gfx::RS::AlphaBlendEnable], 1u);
}

TEST_F(EditTest, LocalisedTextAndLayoutProperty) {
    // A leading '$' asks for a localised text, and a missing one gives a marker with its key. That
    // is 10 + 11 = 21 characters, so set_text does not hold to the eleven that limit typing.
    edit->set_text(u"$player_name");
    EXPECT_TRUE(edit->get_typed() == u"Not_Found:player_name");
    EXPECT_EQ(edit->get_caret(), 21);
    // The property takes UTF-8: the two bytes C3 B6 become the single character U+00F6.
    edit->SetProperty("text", "Bj\xC3\xB6rn");
    EXPECT_TRUE(edit->get_typed() == u"Bj\u00F6rn");
    // The shown text is brought up to date by drawing, so it is compared only after this call.
    edit->Draw();
    EXPECT_TRUE(edit->get_text() == u"Bj\u00F6rn") << "the shown text follows the typed one";
    edit->SetProperty("caption", "ignored");
    EXPECT_TRUE(edit->get_typed() == u"Bj\u00F6rn");
}

}  // namespace
}  // namespace tesk::test
