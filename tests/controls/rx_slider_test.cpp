#include "widgets/rx_slider.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QTest>
#include <QWidget>
#include <QWindow>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "mouse_events.h"

namespace {

using Log = std::vector<std::string>;

const QColor kThumb(255, 0, 0);
const QColor kKey(128, 128, 0);

// A thumb with a key-coloured bottom row, so the groove shows below it.
TPicture Thumb(int width, int height) {
    // RGB32 carries no alpha, so the bottom row can vanish only through the colour key that the
    // true argument turns on.
    QImage img(width, height, QImage::Format_RGB32);
    img.fill(kThumb);
    for (int x = 0; x < width; ++x) img.setPixelColor(x, height - 1, kKey);
    return TPicture(img, true);
}

// With a 10 × 16 thumb on a 110-pixel control, one pixel is one unit of
// 0..100: the thumb's left edge stands at the value (vertical: at 100 − value).
class RxSlider : public ::testing::Test, protected MouseEvents {
protected:
    void SetUp() override {
        window.resize(300, 300);
        slider = new TRxSlider(&window);
        slider->SetBounds(10, 10, 110, 20);
        slider->SetThumbPicture(Thumb(10, 16));
        slider->SetIncrement(5);
        // The value is read inside the callback, which also proves that the new value is already
        // stored when the change is reported.
        slider->OnChange = [this](TObject* sender) {
            EXPECT_EQ(sender, slider);
            log.push_back("change=" + std::to_string(slider->Value()));
        };
        slider->OnChanged = [this](TObject* sender) {
            EXPECT_EQ(sender, slider);
            log.push_back("changed=" + std::to_string(slider->Value()));
        };
        slider->OnMouseDown = [this](TObject*, TMouseButton, TShiftState, int, int) { log.push_back("down"); };
        // Logging the value here shows that a drag updates the slider before the mouse move is
        // passed on: "change=31" comes ahead of "move=31".
        slider->OnMouseMove = [this](TObject*, TShiftState, int, int) {
            log.push_back("move=" + std::to_string(slider->Value()));
        };
        slider->OnMouseUp = [this](TObject*, TMouseButton, TShiftState, int, int) { log.push_back("up"); };
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    // Swaps the sides of both the control and the thumb, so travel stays 110 − 10 = 100 pixels and
    // one pixel is still one unit.
    void MakeVertical() {
        slider->SetOrientation(TRxSliderOrientation::soVertical);
        slider->SetBounds(10, 10, 20, 110);
        slider->SetThumbPicture(Thumb(16, 10));
    }

    // The log is cleared after the assignment, because SetValue itself reports a change whenever
    // the value differs.
    void Start(int value) {
        slider->SetValue(value);
        log.clear();
    }

    QWidget* MouseTarget() override { return slider; }

    QWidget window;
    TRxSlider* slider = nullptr;
    Log log;
};

// The cases run in order on one slider, each starting from the value the last one left. So the
// second 50 reports nothing, and INT_MIN clamps to the 0 already there and stays silent. No list
// holds "changed=", which belongs to user gestures.
TEST_F(RxSlider, AssignmentsClampAndReportOnlyRealChangesAndNeverChanged) {
    struct Case {
        int assigned, expected;
        Log reported;
    };
    const Case cases[] = {{50, 50, {"change=50"}}, {50, 50, {}},          {500, 100, {"change=100"}},
                          {100, 100, {}},          {-7, 0, {"change=0"}}, {INT_MIN, 0, {}}};
    for (const Case& c : cases) {
        log.clear();
        slider->SetValue(c.assigned);
        EXPECT_EQ(slider->Value(), c.expected) << c.assigned;
        EXPECT_EQ(log, c.reported) << c.assigned;
    }
}

// Widening the range to −100..100 leaves 40 alone and logs nothing, so just the two forced moves,
// 60 to 40 and 40 to 70, are reported.
TEST_F(RxSlider, NarrowingTheRangePullsTheValueAlong) {
    Start(60);
    slider->SetMaxValue(40);
    EXPECT_EQ(slider->Value(), 40);
    slider->SetMinValue(-100);
    slider->SetMaxValue(100);
    EXPECT_EQ(slider->Value(), 40);
    slider->SetMinValue(70);
    EXPECT_EQ(slider->Value(), 70);
    EXPECT_EQ(log, (Log{"change=40", "change=70"}));
    // A bound crossing the other one takes it along.
    slider->SetMaxValue(20);
    EXPECT_EQ(slider->MinValue(), 20);
    EXPECT_EQ(slider->Value(), 20);
}

TEST_F(RxSlider, DragReportsEveryChangeThenChangedOnceBeforeTheMouseUp) {
    // The thumb covers 30..39, so a press at 35 grabs it 5 pixels in and the value follows as x −
    // 5: 36 gives 31 and 60 gives 55. The moves to y 3 and y 19 keep x at 40, so the second raises
    // only the mouse event.
    Start(30);
    Press(QPoint(35, 10));
    Move(QPoint(36, 10));
    Move(QPoint(40, 3));
    Move(QPoint(40, 19));
    Move(QPoint(60, 10));
    Release(QPoint(60, 10));
    EXPECT_EQ(slider->Value(), 55);
    EXPECT_EQ(log, (Log{"down", "change=31", "move=31", "change=35", "move=35", "move=35", "change=55", "move=55",
                        "changed=55", "up"}));
}

// The pointer's distance is clamped, not ignored: x −400 gives 0 and x 4000 gives 100, and the
// release out there still ends the gesture with one "changed".
TEST_F(RxSlider, DragBeyondTheEndsStopsThere) {
    Start(50);
    Press(QPoint(55, 10));
    Move(QPoint(-400, 300));
    EXPECT_EQ(slider->Value(), 0);
    Move(QPoint(4000, -300));
    EXPECT_EQ(slider->Value(), 100);
    Release(QPoint(4000, -300));
    EXPECT_EQ(log, (Log{"down", "change=0", "move=0", "change=100", "move=100", "changed=100", "up"}));
}

TEST_F(RxSlider, PressOnTheGrooveBringsTheThumbThereAndKeepsDragging) {
    Start(30);
    // The thumb's middle goes to the pointer: 80 − 5 = 75.
    Press(QPoint(80, 10));
    EXPECT_EQ(slider->Value(), 75);
    // The drag goes on from the thumb's new place with the pointer at its middle, so 90 − 5 = 85.
    Move(QPoint(90, 10));
    Release(QPoint(90, 10));
    EXPECT_EQ(log, (Log{"down", "change=75", "change=85", "move=85", "changed=85", "up"}));
}

// Press and release touch opposite corners of the thumb at 30..39 by 2..17. No move comes between
// them, so the 9 pixels do not count as a drag, yet "changed" is still reported with the old
// value.
TEST_F(RxSlider, PressAndReleaseOnTheThumbEndsTheGestureWithoutAChange) {
    Start(30);
    Press(QPoint(30, 2));
    Release(QPoint(39, 17));
    EXPECT_EQ(slider->Value(), 30);
    EXPECT_EQ(log, (Log{"down", "changed=30", "up"}));
}

// Position 80 is on the groove, where a left press would give 75; here the value stays at 30 and
// no "changed" follows.
TEST_F(RxSlider, OtherButtonsOnlyRaiseTheMouseEvents) {
    for (Qt::MouseButton button : {Qt::RightButton, Qt::MiddleButton}) {
        Start(30);
        Press(QPoint(80, 10), button);
        Move(QPoint(90, 10));
        Release(QPoint(90, 10), button);
        EXPECT_EQ(slider->Value(), 30);
        EXPECT_EQ(log, (Log{"down", "move=30", "up"})) << int(button);
    }
}

TEST_F(RxSlider, VerticalHasTheMaximumAtTheTop) {
    MakeVertical();
    struct Case {
        int pressY, expected;
    };
    // The thumb's middle goes to the pointer; offset 0 (top) is 100.
    for (const Case c : {Case{5, 100}, Case{105, 0}, Case{55, 50}, Case{-50, 100}, Case{30, 75}}) {
        // The start value differs from the expected one, so a press that did nothing would fail.
        // It also keeps the thumb away from the pointer: at 50 it covers rows 50..59, and at 0
        // rows 100..109. A press at 30 puts its top at 25, which is 100 − 25 = 75.
        Start(c.expected == 50 ? 0 : 50);
        Press(QPoint(10, c.pressY));
        Release(QPoint(10, c.pressY));
        EXPECT_EQ(slider->Value(), c.expected) << c.pressY;
    }
    // Dragging the thumb upwards raises the value.
    Start(20);
    // At value 20 the thumb covers rows 80..89 and is taken by its middle. Row 75 puts its top at
    // 70, value 30; row 95 puts it at 90, value 10.
    Press(QPoint(10, 85));
    Move(QPoint(10, 75));
    EXPECT_EQ(slider->Value(), 30);
    Move(QPoint(10, 95));
    Release(QPoint(10, 95));
    EXPECT_EQ(log, (Log{"down", "change=30", "move=30", "change=10", "move=10", "changed=10", "up"}));
}

TEST_F(RxSlider, KeysStepByTheIncrementOrJumpToTheEnds) {
    struct Case {
        int start;
        Qt::Key key;
        Log reported;
    };
    // A handled key reports "changed" even when the value cannot move, as Right at 100 does, while
    // "change" needs a real difference. Steps are cut at the ends: 98 + 5 gives 100. An unhandled
    // key reports nothing.
    const Case cases[] = {
        {30, Qt::Key_Up, {"change=35", "changed=35"}},
        {30, Qt::Key_Right, {"change=35", "changed=35"}},
        {30, Qt::Key_Down, {"change=25", "changed=25"}},
        {30, Qt::Key_Left, {"change=25", "changed=25"}},
        {30, Qt::Key_Home, {"change=0", "changed=0"}},
        {30, Qt::Key_End, {"change=100", "changed=100"}},
        {98, Qt::Key_Up, {"change=100", "changed=100"}},
        {2, Qt::Key_Down, {"change=0", "changed=0"}},
        {100, Qt::Key_Right, {"changed=100"}},
        {0, Qt::Key_Home, {"changed=0"}},
        {30, Qt::Key_A, {}},
    };
    for (const Case& c : cases) {
        Start(c.start);
        QTest::keyClick(slider, c.key);
        EXPECT_EQ(log, c.reported) << c.start << " key " << c.key;
    }
}

// Left lowers the value in this orientation too: 50 goes to 60, then 50, then 40.
TEST_F(RxSlider, KeysStepTheVerticalSliderTheSameWay) {
    MakeVertical();
    slider->SetIncrement(10);
    Start(50);
    QTest::keyClick(slider, Qt::Key_Up);
    QTest::keyClick(slider, Qt::Key_Left);
    QTest::keyClick(slider, Qt::Key_Left);
    EXPECT_EQ(slider->Value(), 40);
}

TEST_F(RxSlider, AClickGivesTheSliderTheKeyboard) {
    // Another widget holds the focus first, so the slider can only have it because of the click.
    auto* other = new QWidget(&window);
    other->setFocusPolicy(Qt::StrongFocus);
    other->setGeometry(10, 200, 50, 20);
    other->show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    other->setFocus();
    ASSERT_TRUE(other->hasFocus());
    // Sent through the window, input is routed by Qt itself, so the End key reaches the slider
    // only if the click moved the focus.
    QWindow* handle = window.windowHandle();
    QTest::mouseClick(handle, Qt::LeftButton, Qt::NoModifier, slider->mapTo(&window, QPoint(80, 10)));
    EXPECT_TRUE(slider->hasFocus());
    // The click at 80 was a groove press and filled the log with its own reports.
    log.clear();
    QTest::keyClick(handle, Qt::Key_End);
    EXPECT_EQ(log, (Log{"change=100", "changed=100"}));
}

TEST_F(RxSlider, DrawsTheThumbPictureAtTheValueWithItsKeyColourLeftOut) {
    Start(40);
    const QImage shown = slider->grab().toImage();
    // The thumb stands at 40..49, rows 2..17; its key-coloured bottom row is
    // not drawn.
    EXPECT_EQ(shown.pixelColor(40, 2), kThumb);
    // This is the lower right corner of the drawn part. One row below, the pixel must be neither
    // red nor the key colour, so the groove really shows through.
    EXPECT_EQ(shown.pixelColor(49, 16), kThumb);
    EXPECT_NE(shown.pixelColor(45, 17), kThumb);
    EXPECT_NE(shown.pixelColor(45, 17), kKey);
    EXPECT_NE(shown.pixelColor(39, 10), kThumb);
    EXPECT_NE(shown.pixelColor(50, 10), kThumb);
}

TEST_F(RxSlider, DrawsAPlainKnobThatFollowsTheValue) {
    // An empty picture takes away the fixture's thumb, so the slider draws its own knob.
    slider->SetThumbPicture(TPicture());
    Start(0);
    const QImage atMin = slider->grab().toImage();
    slider->SetValue(100);
    const QImage atMax = slider->grab().toImage();
    // The knob (11 wide) leaves the left end for the right end; the middle
    // shows only the groove both times.
    EXPECT_NE(atMin.copy(0, 0, 11, 20), atMax.copy(0, 0, 11, 20));
    // The right end starts at 110 − 11 = 99, where the knob stands for the maximum.
    EXPECT_NE(atMin.copy(99, 0, 11, 20), atMax.copy(99, 0, 11, 20));
    EXPECT_EQ(atMin.copy(30, 0, 50, 20), atMax.copy(30, 0, 50, 20));
}

}  // namespace
