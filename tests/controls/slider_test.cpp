#include "controls/slider.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QTest>
#include <QWidget>
#include <QWindow>
#include <climits>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "mouse_events.h"

namespace {

// These four have no blue while track pixels have full blue, so a thumb pixel cannot be mistaken
// for track.
const QColor kOlive(128, 128, 0);
const QColor kNormal(255, 0, 0);
const QColor kHot(0, 255, 0);
const QColor kPressed(255, 255, 0);

// The track shades along its length, so a track pixel tells where it was drawn.
QColor TrackColor(int x) { return QColor(x % 256, 0, 255); }

// At the default width, below 256, every column has its own shade, so a shifted or stretched track
// would show.
TPicture TrackPicture(int width = 246, int height = 16) {
    QImage img(width, height, QImage::Format_RGB32);
    for (int x = 0; x < width; ++x)
        for (int y = 0; y < height; ++y) img.setPixelColor(x, y, TrackColor(x));
    return TPicture(img);
}

// One colour with olive corners, keyed on the olive bottom-left pixel.
TPicture ThumbPicture(const QColor& colour, int width = 10, int height = 16) {
    QImage img(width, height, QImage::Format_RGB32);
    img.fill(colour);
    for (QPoint corner : {QPoint(0, 0), QPoint(width - 1, 0), QPoint(0, height - 1), QPoint(width - 1, height - 1)})
        img.setPixelColor(corner, kOlive);
    return TPicture(img, true);
}

// The default size must match that of ThumbPicture, because the pixel test uses this to predict
// where the track shows through.
bool IsOliveCorner(int x, int y, int width = 10, int height = 16) {
    return (x == 0 || x == width - 1) && (y == 0 || y == height - 1);
}

class CountingSlider : public TSlider {
public:
    using TSlider::TSlider;
    // A grab() paints too, so tests must read this count before they look at pixels.
    int paints = 0;

protected:
    void paintEvent(QPaintEvent* e) override {
        ++paints;
        TSlider::paintEvent(e);
    }
};

// The seek bar as the main window sets it up: track 246, thumbs 10 × 16,
// range 0..400, position 200, inside a larger window.
class SeekBar : public ::testing::Test, protected MouseEvents {
protected:
    void SetUp() override {
        window.resize(300, 100);
        slider = new CountingSlider(&window);
        slider->SetThumbNormal(ThumbPicture(kNormal));
        slider->SetThumbHighlighted(ThumbPicture(kHot));
        slider->SetThumbClicked(ThumbPicture(kPressed));
        slider->SetTrack(TrackPicture());
        slider->SetMinimum(0);
        slider->SetMaximum(400);
        slider->SetPosition(200);
        slider->SetBounds(12, 40, 246, 16);
        slider->OnMouseDown = [this](TObject* sender, TMouseButton, TShiftState, int, int) {
            EXPECT_EQ(sender, slider);
            events.push_back("down");
        };
        slider->OnMouseUp = [this](TObject* sender, TMouseButton, TShiftState, int, int) {
            EXPECT_EQ(sender, slider);
            events.push_back("up");
        };
        // Recording the position read inside the callback proves that it is already final when the
        // change is reported.
        slider->OnChange = [this](TObject* sender) {
            EXPECT_EQ(sender, slider);
            events.push_back("change@" + std::to_string(slider->Position()));
        };
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        // The paints caused by showing the window are let through before the count is reset, so
        // that a test counts only its own.
        QCoreApplication::processEvents();
        slider->paints = 0;
    }

    QWidget* MouseTarget() override { return slider; }

    QImage Shown() { return slider->grab().toImage().convertToFormat(QImage::Format_RGB32); }
    // Column 5 and row 8 lie well inside a 10 × 16 thumb, clear of its keyed corners. LEFT is
    // where the thumb is expected to start.
    QColor ThumbMiddle(int left) { return Shown().pixelColor(left + 5, 8); }

    QWidget window;
    CountingSlider* slider = nullptr;
    std::vector<std::string> events;
};

TEST(Slider, StartsEmptyWithDefaultRange) {
    QWidget owner;
    TSlider slider(&owner);
    EXPECT_EQ(slider.Width(), 0);
    EXPECT_EQ(slider.Height(), 0);
    EXPECT_EQ(slider.Minimum(), 0);
    EXPECT_EQ(slider.Maximum(), 100);
    EXPECT_EQ(slider.Position(), 0);
    EXPECT_EQ(slider.Orientation(), slHorizontal);
    EXPECT_TRUE(slider.Track().Empty());
    EXPECT_TRUE(slider.ThumbNormal().Empty());
    EXPECT_FALSE(slider.OnChange);
}

// Silence matters to callers: a handler of OnChange can take it as the user's doing, since code
// that moves the slider does not set it off.
TEST_F(SeekBar, PositionIsClampedAndNeverReported) {
    struct Case {
        int given, expected;
    };
    for (const Case c : {Case{500, 400}, Case{-3, 0}, Case{250, 250}, Case{INT_MAX, 400}, Case{INT_MIN, 0}}) {
        slider->SetPosition(c.given);
        EXPECT_EQ(slider->Position(), c.expected) << c.given;
    }
    EXPECT_TRUE(events.empty());
}

TEST_F(SeekBar, APositionThatLeavesTheThumbWhereItIsDrawsNothingAndANewPlaceDrawsAtOnce) {
    slider->SetPosition(200);
    EXPECT_EQ(slider->paints, 0);
    // 236 × 201 / 400 is still pixel 118: the seek bar's many reports
    // between two pixels cost nothing to draw.
    slider->SetPosition(201);
    EXPECT_EQ(slider->Position(), 201);
    EXPECT_EQ(slider->paints, 0);
    EXPECT_EQ(ThumbMiddle(118), kNormal);
    slider->paints = 0;  // the grab painted
    // Drawn without waiting for the event loop.
    slider->SetPosition(4000);
    EXPECT_EQ(slider->paints, 1);
    slider->SetPosition(400);
    EXPECT_EQ(slider->paints, 1) << "clamped to the current position";
    EXPECT_EQ(ThumbMiddle(236), kNormal);
}

TEST_F(SeekBar, ComposesTrackAndThumbWithTheThumbsKeyColourLeftOut) {
    const QImage shown = Shown();
    ASSERT_EQ(shown.size(), QSize(246, 16));
    // Position 200 of 0..400 puts the thumb at 236 × 200 / 400 = 118.
    for (int x = 0; x < 246; ++x) {
        for (int y = 0; y < 16; ++y) {
            const bool onThumb = x >= 118 && x < 128 && !IsOliveCorner(x - 118, y);
            const QColor expected = onThumb ? kNormal : TrackColor(x);
            // Stopping at the first wrong pixel keeps a shifted picture from printing thousands of
            // failures.
            ASSERT_EQ(shown.pixelColor(x, y), expected) << x << "," << y;
        }
    }
}

TEST_F(SeekBar, DragMovesByRangeTimesPixelsOverTravelTruncatingTowardZero) {
    struct Case {
        int dx, expected;
    };
    // From 100 (thumb at 59): 400 × dx / 236.
    const Case cases[] = {{59, 200}, {-59, 0}, {1, 101}, {-1, 99}, {3, 105}, {-3, 95}, {5000, 400}, {-5000, 0}};
    // One pixel is 400 / 236 = 1.69 units, cut to 1, so a move of −1 gives 99 where rounding down
    // would give 98. Three pixels are 5.08 units, cut to 5. A move of 5000 would be 8474 units and
    // stops at 400.
    for (const Case c : cases) {
        slider->SetPosition(100);
        events.clear();
        const QPoint grab(64, 8);
        Press(grab);
        Move(grab + QPoint(c.dx, 0));
        EXPECT_EQ(slider->Position(), c.expected) << c.dx;
        EXPECT_EQ(events, std::vector<std::string>{"down"}) << "nothing is reported while dragging";
        Release(grab + QPoint(c.dx, 0));
        EXPECT_EQ(slider->Position(), c.expected) << c.dx;
        // The mouse-up comes before the change, so a handler of OnMouseUp runs while the change is
        // still unreported.
        EXPECT_EQ(events, (std::vector<std::string>{"down", "up", "change@" + std::to_string(c.expected)})) << c.dx;
    }
}

// The move to −1000 does not end the drag or shift its starting point; the next move takes the
// thumb to the other end, still in its pressed look.
TEST_F(SeekBar, DragFarOutsideTheControlStopsAtTheEnds) {
    Press(QPoint(122, 8));
    Move(QPoint(-1000, -300));
    EXPECT_EQ(slider->Position(), 0);
    Move(QPoint(5000, 400));
    EXPECT_EQ(slider->Position(), 400);
    EXPECT_EQ(ThumbMiddle(236), kPressed);
    Release(QPoint(5000, 400));
    EXPECT_EQ(events, (std::vector<std::string>{"down", "up", "change@400"}));
}

TEST_F(SeekBar, TheWindowSystemKeepsDeliveringADragThatLeavesTheControl) {
    // Going through the window tests Qt's own routing, which the directly sent events of the other
    // tests bypass. The point (2, 90) is x −10 in the slider, 132 pixels left of the press, which
    // is more than the 118 pixels down to the minimum.
    QWindow* handle = window.windowHandle();
    ASSERT_NE(handle, nullptr);
    const QPoint thumbMiddle = slider->mapTo(&window, QPoint(122, 8));
    QTest::mouseMove(handle, thumbMiddle);
    QTest::mousePress(handle, Qt::LeftButton, Qt::NoModifier, thumbMiddle);
    // Left of the control, inside the window: the pointer is over the window
    // itself, yet the moves and the release still reach the slider.
    QTest::mouseMove(handle, QPoint(2, 90));
    EXPECT_EQ(slider->Position(), 0);
    QTest::mouseRelease(handle, Qt::LeftButton, Qt::NoModifier, QPoint(2, 90));
    EXPECT_EQ(events, (std::vector<std::string>{"down", "up", "change@0"}));
}

TEST_F(SeekBar, ReleaseWithoutMovingOrAfterComingBackReportsNoChange) {
    Press(QPoint(122, 8));
    Release(QPoint(122, 8));
    EXPECT_EQ(events, (std::vector<std::string>{"down", "up"}));

    events.clear();
    // The change is judged by comparing the end with the position at the press, not by whether the
    // thumb moved: 59 pixels take it to 300, and coming back to 122 restores exactly 200.
    Press(QPoint(122, 8));
    Move(QPoint(181, 8));
    EXPECT_EQ(slider->Position(), 300);
    Move(QPoint(122, 8));
    Release(QPoint(122, 8));
    EXPECT_EQ(slider->Position(), 200);
    EXPECT_EQ(events, (std::vector<std::string>{"down", "up"}));
}

// The hit range is half open, 118 ≤ x < 128. A left press on the track does not bring the thumb
// there, and the 59-pixel move that follows would show up as 300 if a drag had begun.
TEST_F(SeekBar, PressBesideTheThumbOrWithAnotherButtonMovesNothing) {
    struct Case {
        QPoint at;
        Qt::MouseButton button;
    };
    // The thumb covers 118..127; 117 and 128 are track.
    const Case cases[] = {{{117, 8}, Qt::LeftButton},
                          {{128, 8}, Qt::LeftButton},
                          {{20, 8}, Qt::LeftButton},
                          {{122, 8}, Qt::RightButton},
                          {{122, 8}, Qt::MiddleButton}};
    for (const Case c : cases) {
        events.clear();
        Press(c.at, c.button);
        Move(c.at + QPoint(59, 0));
        Release(c.at + QPoint(59, 0), c.button);
        EXPECT_EQ(slider->Position(), 200) << c.at.x() << " button " << int(c.button);
        EXPECT_EQ(events, (std::vector<std::string>{"down", "up"})) << c.at.x() << " button " << int(c.button);
        EXPECT_NE(ThumbMiddle(118), kPressed);
    }
}

// The four keyed corners count as well, although the track shows through them: the thumb is hit by
// its rectangle, not by its drawn pixels.
TEST_F(SeekBar, EveryPixelOfTheThumbCatchesThePress) {
    for (int x = 118; x < 128; ++x) {
        for (int y = 0; y < 16; ++y) {
            // The previous pass left the position at 300, which would put the thumb elsewhere.
            slider->SetPosition(200);
            events.clear();
            Press(QPoint(x, y));
            Move(QPoint(x + 59, y));
            Release(QPoint(x + 59, y));
            ASSERT_EQ(slider->Position(), 300) << x << "," << y;
            ASSERT_EQ(events.back(), "change@300") << x << "," << y;
        }
    }
}

TEST_F(SeekBar, ThumbLooksFollowHoverAndPressWithoutWatchingTheLeave) {
    Move(QPoint(50, 8));
    EXPECT_EQ(ThumbMiddle(118), kNormal);
    Move(QPoint(118, 0));
    EXPECT_EQ(ThumbMiddle(118), kHot);
    Press(QPoint(118, 0));
    EXPECT_EQ(ThumbMiddle(118), kPressed);
    // While dragging, the thumb keeps the pressed look even off the thumb.
    Move(QPoint(118, 0));
    Move(QPoint(300, 40));
    EXPECT_EQ(ThumbMiddle(236), kPressed);
    Release(QPoint(300, 40));
    // The look the thumb had at the press comes back.
    EXPECT_EQ(ThumbMiddle(236), kHot);
    // Neither the release nor the leave looks at where the pointer is, so the highlight stays
    // until a move without a button arrives off the thumb.
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(slider, &leave);
    EXPECT_EQ(ThumbMiddle(236), kHot);
    Move(QPoint(10, 8));
    EXPECT_EQ(ThumbMiddle(236), kNormal);
}

TEST_F(SeekBar, NarrowingTheRangeMovesTheThumbSilently) {
    slider->SetMaximum(150);
    EXPECT_EQ(slider->Position(), 150);
    EXPECT_EQ(ThumbMiddle(236), kNormal);
    // Column 123 was the middle of the thumb at its old place, so the track must have been redrawn
    // there.
    EXPECT_EQ(Shown().pixelColor(123, 8), TrackColor(123));

    // The lower bound pulls the same way: −50 is valid until the minimum rises to 0, which takes
    // the position along.
    slider->SetMinimum(-50);
    slider->SetPosition(-50);
    slider->SetMinimum(0);
    EXPECT_EQ(slider->Position(), 0);
    EXPECT_EQ(ThumbMiddle(0), kNormal);
    EXPECT_TRUE(events.empty());
}

TEST_F(SeekBar, AnEmptyRangeKeepsTheDrawnPicture) {
    const QImage before = Shown();
    // With minimum and maximum both 0, the thumb's offset would need a division by zero. Nothing
    // is composed then, so the old picture with the thumb at 118 stays through the new pictures,
    // position and orientation.
    slider->SetMaximum(0);
    EXPECT_EQ(slider->Position(), 0);
    slider->SetTrack(TrackPicture());
    slider->SetThumbNormal(ThumbPicture(kPressed));
    slider->SetPosition(7);
    slider->SetOrientation(slVertical);
    EXPECT_EQ(Shown(), before);

    // Once the range opens again, composing resumes.
    slider->SetMaximum(400);
    slider->SetPosition(400);
    // The thumb set while the range was empty appears now, so the assignment was stored even
    // though it was not drawn.
    EXPECT_EQ(ThumbMiddle(236), kPressed);
}

TEST_F(SeekBar, KeepsItsOwnCopiesOfThePictures) {
    TPicture thumb = ThumbPicture(kPressed);
    slider->SetThumbNormal(thumb);
    // The caller's picture is painted over after the assignment, and the new position then forces
    // a redraw, which would come out white if the pixels were shared.
    thumb.Canvas().fill(Qt::white);
    slider->SetPosition(0);
    EXPECT_EQ(ThumbMiddle(0), kPressed);
}

TEST(Slider, NormalThumbStandsInForMissingLooks) {
    QWidget window;
    window.resize(300, 100);
    auto* slider = new TSlider(&window);
    slider->SetThumbNormal(ThumbPicture(kNormal));
    slider->SetTrack(TrackPicture());
    slider->SetBounds(0, 0, 246, 16);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    auto sendMove = [&](QPoint p, Qt::MouseButtons held) {
        QMouseEvent e(QEvent::MouseMove, QPointF(p), QPointF(slider->mapToGlobal(p)), Qt::NoButton, held, {});
        QCoreApplication::sendEvent(slider, &e);
    };
    // The position is 0, so the thumb starts at column 0 and its middle is column 5.
    auto middle = [&] { return slider->grab().toImage().pixelColor(5, 8); };
    EXPECT_EQ(slider->ThumbHighlighted().Bitmap(), slider->ThumbNormal().Bitmap());
    sendMove(QPoint(5, 8), Qt::NoButton);
    EXPECT_EQ(middle(), kNormal);

    // A look of its own is kept when the normal thumb is set again.
    slider->SetThumbHighlighted(ThumbPicture(kHot));
    // Setting the normal thumb again must not put it back in place of the highlighted look, which
    // is no longer missing.
    slider->SetThumbNormal(ThumbPicture(kNormal));
    sendMove(QPoint(6, 8), Qt::NoButton);
    EXPECT_EQ(middle(), kHot);
}

class VerticalSlider : public SeekBar {
protected:
    // The track's height sets the vertical travel, while the control keeps its 246 × 16 bounds.
    // Position 100 still draws the thumb at 59 along the width, so a press at x 64 hits it.
    void UseTrackHeight(int height) {
        slider->SetTrack(TrackPicture(246, height));
        slider->SetOrientation(slVertical);
        slider->SetPosition(100);
        events.clear();
    }
};

TEST_F(VerticalSlider, DragsUpToIncreaseButIsDrawnAlongTheWidth) {
    // Travel 40 − 16 = 24 pixels for 400 units.
    UseTrackHeight(40);
    Press(QPoint(64, 8));
    Move(QPoint(64 + 59, 8));
    EXPECT_EQ(slider->Position(), 100) << "sideways moves do nothing";
    // Six pixels up are 400 × 6 / 24 = 100 units. Moves are measured from the press at row 8, not
    // from the last move, so row 9 below counts as one pixel down from position 100.
    Move(QPoint(64, 2));
    EXPECT_EQ(slider->Position(), 200);
    EXPECT_EQ(ThumbMiddle(118), kPressed);
    Move(QPoint(64, 9));
    EXPECT_EQ(slider->Position(), 84) << "100 − 400 / 24, truncated";
    Move(QPoint(64, 500));
    EXPECT_EQ(slider->Position(), 0);
    Release(QPoint(64, 500));
    EXPECT_EQ(events, (std::vector<std::string>{"down", "up", "change@0"}));
}

TEST_F(SeekBar, ATrackNoLongerThanTheThumbLeavesTheThumbInPlace) {
    struct Case {
        TSliderOrientation orientation;
        int trackWidth, trackHeight;
        QPoint to;
    };
    // Thumbs are 10 × 16: vertically the stock 16-high track has no travel.
    const Case cases[] = {
        {slVertical, 246, 16, {64, -200}}, {slHorizontal, 10, 16, {400, 8}}, {slHorizontal, 6, 16, {400, 8}}};
    for (const Case c : cases) {
        slider->SetTrack(TrackPicture(c.trackWidth, c.trackHeight));
        slider->SetOrientation(c.orientation);
        // Position 0 puts the thumb at the left end, under the press at (5, 8).
        slider->SetPosition(0);
        events.clear();
        Press(QPoint(5, 8));
        Move(c.to);
        Release(c.to);
        EXPECT_EQ(slider->Position(), 0) << c.trackWidth << "x" << c.trackHeight;
        EXPECT_EQ(events, (std::vector<std::string>{"down", "up"}));
    }
}

TEST_F(SeekBar, WideRangesNeitherOverflowNorLoseTheArithmetic) {
    // The span of 4,000,000,000 does not fit a 32-bit int, and neither does its product with the
    // pixels. The 59-pixel drag must still give exactly 59 × 4e9 / 236 = 1e9, which puts the thumb
    // at 177.
    slider->SetMinimum(-2000000000);
    slider->SetMaximum(2000000000);
    slider->SetPosition(0);
    // 236 × 2e9 / 4e9 = 118.
    EXPECT_EQ(ThumbMiddle(118), kNormal);
    Press(QPoint(122, 8));
    Move(QPoint(181, 8));
    EXPECT_EQ(slider->Position(), 1000000000);
    EXPECT_EQ(ThumbMiddle(177), kPressed);
    Move(QPoint(100000, 8));
    EXPECT_EQ(slider->Position(), 2000000000);
    Move(QPoint(-100000, 8));
    EXPECT_EQ(slider->Position(), -2000000000);
    Release(QPoint(-100000, 8));
    EXPECT_EQ(events.back(), "change@-2000000000");

    // The whole int range, dragged as far as a pointer coordinate goes.
    slider->SetMinimum(INT_MIN);
    slider->SetMaximum(INT_MAX);
    slider->SetPosition(0);
    Press(QPoint(122, 8));
    Move(QPoint(INT_MIN, 8));
    EXPECT_EQ(slider->Position(), INT_MIN);
    Move(QPoint(INT_MAX, 8));
    EXPECT_EQ(slider->Position(), INT_MAX);
    Release(QPoint(INT_MAX, 8));
}

}  // namespace
