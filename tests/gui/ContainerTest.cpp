/*
 * Checks how a Container hands pointer and key input to its children, and how it orders, finds and
 * removes them. Probes with known rectangles stand in for real controls, and a RecordingHandler
 * collects the resulting events, which are compared as whole lists so that order and surplus
 * events count too. Windows are containers inside a container: input passes from the root through
 * the window to its child, and each level reports to its own handler.
 */
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "GuiFixture.h"
#include "gui/Container.h"
#include "gui/MenuHandler.h"
#include "gui/SkinnedControl.h"
#include "gui/Window.h"

namespace tesk::test {
namespace {

using namespace tesk::GUI;

// One reported event. In the expected lists 1 is a click, 2 a press, 3 enter, 4 leave and 5 a
// move; a disabled control reports 7 for down, 6 for up, 8 enter, 9 leave and 10 move; keys give
// 11 when dispatchKey() gets true and 12 for false. a and b hold the pointer position, or the two
// numbers passed with the key.
struct Event {
    std::string control;
    int32_t event, a, b;
    bool operator==(const Event&) const = default;
};

// googletest finds this function through Event's namespace, so the two have to stay together. A
// failed comparison then shows a press on b as b:2(75,10).
void PrintTo(const Event& e, std::ostream* os) { *os << e.control << ":" << e.event << "(" << e.a << "," << e.b << ")"; }

class RecordingHandler : public MenuHandler {
public:
    RecordingHandler() : MenuHandler(0) {}
    void update(Container*) override {}
    void onControlEvent(Control* control, int32_t event, int32_t a, int32_t b, int32_t) override {
        // Stored before the hook runs, and with a copy of the name, so the record holds even if
        // the hook removes the control.
        events.push_back({control != nullptr ? control->get_name() : "-", event, a, b});
        if (onEvent) {
            onEvent(control, event);
        }
    }
    std::vector<Event> events;
    std::function<void(Control*, int32_t)> onEvent;
};

class Probe : public Control {
public:
    Probe(const char* name, ParentControl* parent, float x, float y, float w, float h) : Control(1, name, parent) {
        set_positioning(kAbsolute);
        set_rect(x, y, x + w, y + h);
    }
};

class ContainerTest : public ::testing::Test {
protected:
    void SetUp() override {
        setGuiWindow(1280, 720);
        root.setHandler(&handler);
        // a covers x 0 to 100 and b 50 to 150, both with y 0 to 50. So x = 10 hits a alone, 75
        // hits both and 120 hits b alone.
        a = new Probe("a", &root, 0, 0, 100, 50);
        b = new Probe("b", &root, 50, 0, 100, 50);  // overlaps a, later in the list
        root.addChild(a);
        root.addChild(b);
    }
    Container root{nullptr};
    RecordingHandler handler;
    Probe* a;
    Probe* b;
};

// A probe that notes its name in a shared list each time it is drawn.
class DrawProbe : public Probe {
public:
    DrawProbe(const char* name, ParentControl* parent, float x, std::vector<std::string>& drawn)
        : Probe(name, parent, x, 0, 100, 50), drawn_(drawn) {}
    void Draw() override { drawn_.push_back(get_name()); }

private:
    std::vector<std::string>& drawn_;
};

// The shop, the pop-ups and the notifications lift a child over its overlapping siblings or
// put it under them: the next draw paints in the new order, and the pointer then finds the
// child on top.
TEST(ContainerOrderTest, BringToFrontAndSendToBackReorderDrawingAndHitting) {
    setGuiWindow(1280, 720);
    // Declared before root and so destroyed after it, because the probes keep a reference to this
    // list.
    std::vector<std::string> drawn;
    Container root{nullptr};
    RecordingHandler handler;
    root.setHandler(&handler);
    // Three overlapping children: x 0..100, 30..130, 60..160.
    DrawProbe* a = new DrawProbe("a", &root, 0, drawn);
    DrawProbe* b = new DrawProbe("b", &root, 30, drawn);
    DrawProbe* c = new DrawProbe("c", &root, 60, drawn);
    for (Control* child : {static_cast<Control*>(a), static_cast<Control*>(b), static_cast<Control*>(c)}) {
        root.addChild(child);
    }
    const auto drawOrder = [&] {
        drawn.clear();
        root.draw();
        std::string order;
        for (const std::string& name : drawn) {
            order += name;
        }
        return order;
    };
    // Presses and releases at one spot; the first event names the child that took the press. The
    // list is cleared so that the next call does not find old events.
    const auto pressedAt = [&](int32_t x) {
        root.dispatchPointer(0, x, 10, 1);
        root.dispatchPointer(1, x, 10, 1);
        Control* pressed = handler.events.empty() ? nullptr : root.findControl(handler.events.front().control.c_str());
        handler.events.clear();
        return pressed;
    };
    // Each step starts from the order the last one left, so the rows cannot be shuffled. The last
    // letter is painted last and lies on top: after "cab" that is b, which then takes the press at
    // 80.
    const struct {
        const char* step;
        std::function<void()> act;
        const char* order;
        Control* onTopAt80;  // where all three overlap
    } steps[] = {
        {"as added", [] {}, "abc", c},
        {"a to the front", [&] { root.bringToFront(a); }, "bca", a},
        {"a again, already in front", [&] { root.bringToFront(a); }, "bca", a},
        {"a to the back", [&] { root.sendToBack(a); }, "abc", c},
        {"c to the back", [&] { root.sendToBack(c); }, "cab", b},
        {"c already at the back", [&] { root.sendToBack(c); }, "cab", b},
        {"c to the front", [&] { root.bringToFront(c); }, "abc", c},
    };
    for (const auto& step : steps) {
        step.act();
        EXPECT_EQ(drawOrder(), step.order) << step.step;
        // The second draw shows that a reorder is carried out once and not repeated with each
        // draw.
        EXPECT_EQ(drawOrder(), step.order) << step.step << ", drawn twice";
        EXPECT_EQ(pressedAt(80), step.onTopAt80) << step.step;
    }
}

TEST_F(ContainerTest, TopmostChildTakesThePressAndClickNeedsTheSameControl) {
    root.dispatchPointer(0, 75, 10, 1);
    EXPECT_EQ(root.getPressed(), b);
    EXPECT_EQ(root.getFocused(), b);
    EXPECT_TRUE(b->isPressed());
    root.dispatchPointer(1, 75, 10, 1);
    // The press is reported on the way down and the click on the way up, so a click always follows
    // the press it belongs to.
    EXPECT_EQ(handler.events, (std::vector<Event>{{"b", 2, 75, 10}, {"b", 1, 75, 10}}));
    // Press on a, release over empty space: a released, no click, focus cleared.
    handler.events.clear();
    root.dispatchPointer(0, 10, 10, 1);
    root.dispatchPointer(1, 500, 500, 1);
    EXPECT_EQ(handler.events, (std::vector<Event>{{"a", 2, 10, 10}}));
    EXPECT_EQ(root.getPressed(), nullptr);
    EXPECT_EQ(root.getFocused(), nullptr);
    EXPECT_FALSE(a->isPressed());
}

TEST_F(ContainerTest, HoverMovesWithEnterAndLeaveEvents) {
    root.dispatchPointer(2, 10, 10, 0);
    root.dispatchPointer(2, 12, 10, 0);
    // Straight onto b (still inside a): both events carry the new position.
    root.dispatchPointer(2, 75, 10, 0);
    // Off b's rectangle: the leave carries (0, 0).
    root.dispatchPointer(2, 500, 500, 0);
    EXPECT_EQ(handler.events, (std::vector<Event>{{"a", 3, 10, 10},
                                                  {"a", 5, 12, 10},
                                                  {"a", 4, 75, 10},
                                                  {"b", 3, 75, 10},
                                                  {"b", 4, 0, 0}}));
    EXPECT_EQ(a->get_state(), kStateNormal);
}

TEST_F(ContainerTest, DisabledAndUnnamedControlsAndKeys) {
    b->set_enabled(false);
    // A disabled child still takes the pointer and reports it under separate event numbers, but it
    // does not become the pressed control.
    root.dispatchPointer(0, 120, 10, 1);
    root.dispatchPointer(1, 120, 10, 1);
    root.dispatchPointer(2, 121, 10, 0);
    root.dispatchPointer(2, 122, 10, 0);
    EXPECT_EQ(handler.events, (std::vector<Event>{{"b", 7, 120, 10}, {"b", 6, 120, 10}, {"b", 8, 121, 10},
                                                  {"b", 10, 122, 10}}));
    EXPECT_EQ(b->get_state(), kStateDisabled);
    EXPECT_EQ(root.getPressed(), nullptr);
    handler.events.clear();
    a->set_name(nullptr);
    root.dispatchPointer(0, 10, 10, 1);
    // Only the disabled b being left; the unnamed a reports nothing.
    EXPECT_EQ(handler.events, (std::vector<Event>{{"b", 9, 0, 0}}));
    handler.events.clear();
    root.dispatchKey(true, 0x410000, 0, u'A');
    EXPECT_TRUE(handler.events.empty()) << "a focused but unnamed";
    // With focus on the unnamed a the key was reported to no one. With no focus at all it does
    // reach the handler, with a null control, which is recorded as "-".
    root.setFocus(nullptr);
    root.dispatchKey(false, 0x410000, 256, u'A');
    EXPECT_EQ(handler.events, (std::vector<Event>{{"-", 12, 0x410000, 256}}));
}

TEST_F(ContainerTest, FocusLockAndDirectChildLookup) {
    root.dispatchPointer(0, 10, 10, 1);
    root.setFocusLocked(true);
    // Without the lock this press on b would take the focus from a.
    root.dispatchPointer(0, 120, 10, 1);
    EXPECT_EQ(root.getFocused(), a);
    auto* twin = new Probe("a", &root, 900, 0, 10, 10);
    root.addChild(twin);
    EXPECT_EQ(root.findControl("a"), a);
    EXPECT_EQ(root.findControl("zzz"), nullptr);
}

TEST_F(ContainerTest, LookupBelowFindsNestedControlsDirectChildrenFirst) {
    auto* outer = new Window("outer", &root);
    root.addChild(outer);
    auto* inner = new Window("inner", outer);
    outer->addChild(inner);
    auto* deep = new Probe("deep", inner, 0, 0, 10, 10);
    inner->addChild(deep);
    // This second a sits two windows down. root returns its own direct child first, while outer
    // has no direct child of that name and finds this one.
    auto* shadow = new Probe("a", inner, 0, 0, 10, 10);
    inner->addChild(shadow);
    EXPECT_EQ(root.findBelow("deep"), deep);
    EXPECT_EQ(root.findBelow("a"), a) << "a direct child before a nested one";
    EXPECT_EQ(outer->findBelow("a"), shadow);
    EXPECT_EQ(root.findControl("deep"), nullptr);
    EXPECT_EQ(root.findBelow("zzz"), nullptr);
    EXPECT_EQ(root.findBelow(nullptr), nullptr);
}

TEST_F(ContainerTest, ControlRemovedInItsOwnHandlerStaysAliveUntilPurged) {
    handler.onEvent = [&](Control* control, int32_t event) {
        if (event == kEventClick) {
            // b leaves the children at once, but the object waits in the removed list until
            // purgeRemoved(). That keeps the running handler's pointer valid, and it is why b is
            // last read before the purge.
            root.removeChild(control);
            // Still usable inside the handler.
            EXPECT_EQ(std::string(control->get_name()), "b");
        }
    };
    root.dispatchPointer(0, 120, 10, 1);
    root.dispatchPointer(1, 120, 10, 1);
    EXPECT_EQ(root.children().size(), 1u);
    EXPECT_EQ(root.getRemovedCount(), 1u);
    EXPECT_FALSE(b->isPressed());
    root.purgeRemoved();
    EXPECT_EQ(root.getRemovedCount(), 0u);
}

TEST(WindowTest, NestedWindowRoutesPointerAndKeysAndHidesWithLeave) {
    setGuiWindow(1280, 720);
    RecordingHandler outer;
    RecordingHandler inner;
    Container root(nullptr);
    root.setHandler(&outer);
    auto* window = new Window("win", &root);
    window->set_positioning(kAbsolute);
    window->set_rect(100, 100, 300, 300);
    window->setHandler(&inner);
    auto* button = new Probe("btn", window, 150, 150, 50, 50);
    window->addChild(button);
    root.addChild(window);
    window->set_visible(true);
    window->UpdateBounds();

    root.dispatchPointer(2, 160, 160, 0);
    EXPECT_EQ(inner.events, (std::vector<Event>{{"btn", 3, 160, 160}}));
    root.dispatchPointer(0, 160, 160, 1);
    root.dispatchPointer(1, 160, 160, 1);
    EXPECT_EQ(inner.events.back(), (Event{"btn", 1, 160, 160}));
    // The press gave focus on both levels, to the window in root and to the button in the window,
    // so one key is reported to both handlers, each naming its own child.
    root.dispatchKey(true, 5, 0, u'x');
    EXPECT_EQ(inner.events.back(), (Event{"btn", 11, 5, 0}));
    EXPECT_EQ(outer.events.back(), (Event{"win", 11, 5, 0}));
    inner.events.clear();
    // The pointer was still over the button, so hiding the window has to end that hover with a
    // leave.
    window->set_visible(false);
    EXPECT_EQ(inner.events, (std::vector<Event>{{"btn", 4, 0, 0}}));
    // A hidden window ignores the pointer.
    window->OnPointerDown(0, 160, 160);
    EXPECT_EQ(inner.events.size(), 1u);
    // A button sticking out of its window is still hit through the window's bounds.
    window->set_visible(true);
    // The button now starts at 400, beyond the window's right edge at 300. The bounds are updated
    // after the move so that they take it in, and x = 420 still reaches it.
    button->set_x(400);
    window->UpdateBounds();
    root.dispatchPointer(0, 420, 160, 1);
    EXPECT_EQ(inner.events.back(), (Event{"btn", 2, 420, 160}));
}

TEST(WindowTest, LimitedWindowPlacesFractionChildrenInItself) {
    setGuiWindow(1000, 500);
    Container root(nullptr);
    auto* window = new Window("win", &root);
    root.addChild(window);
    window->set_positioning(kAbsolute);
    window->set_rect(100, 100, 300, 200);
    auto* child = new Probe("c", window, 0, 0, 0, 0);
    child->set_positioning(kPercents);
    child->set_x(0.5f);
    window->addChild(child);
    // Unlimited, the child's 0.5 is taken of the 1000-wide screen, which gives 500. Limited, it is
    // taken of the window: 100 + 0.5 x 200 = 200.
    EXPECT_FLOAT_EQ(child->GetAbsoluteRect().left, 500.0f);
    window->SetProperty("limited", "true");
    EXPECT_FLOAT_EQ(child->GetAbsoluteRect().left, 200.0f);
    window->set_enabled(false);
    EXPECT_EQ(child->get_state(), kStateDisabled);
}

}  // namespace
}  // namespace tesk::test
