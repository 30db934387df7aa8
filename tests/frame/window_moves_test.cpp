// Moving the borderless window by its surface, and keeping it on the
// primary screen after every move.
#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QWindow>

#include "form_fixture.h"

namespace {

// The full screen and not the part left free by task bars. Its corner need not be (0, 0), so the
// tests add positions to topLeft().
QRect Screen() { return QGuiApplication::primaryScreen()->geometry(); }

class WindowMoves : public FormTest {
protected:
    void SetUp() override {
        FormTest::SetUp();
        StartForm();
        // Drag sends its events to the native window, so there must be one. A failure here keeps
        // the test's body from running.
        ASSERT_NE(form->windowHandle(), nullptr);
    }
    // A press on the window at a client point, a move by `by` and a release
    // where the mouse then is, delivered as the window system delivers them.
    void Drag(QPoint at, QPoint by) {
        QWindow* w = form->windowHandle();
        // Taken before the press, because the window moves under the mouse. With the window at
        // (100, 100), a press at (30, 272) and a move by (13, 7), the mouse ends at (143, 379).
        // The window is then at (113, 107), so the release is at (30, 272) again.
        const QPoint mouse = form->mapToGlobal(at + by);
        QTest::mousePress(w, Qt::LeftButton, {}, at);
        QTest::mouseMove(w, at + by);
        QTest::mouseRelease(w, Qt::LeftButton, {}, form->mapFromGlobal(mouse));
        Deliver();
    }
};

TEST_F(WindowMoves, StaysOnTheScreen) {
    const QRect s = Screen();
    const int w = form->width(), h = form->height();
    // The edge cases below count on the window being larger than the 100 and 10 pixels they leave
    // on the screen.
    ASSERT_EQ(QSize(w, h), QSize(270, 317));
    struct Case {
        const char* what;
        QPoint to, expected;
    };
    // `to` and `expected` count from the screen's corner. "Right edge" leaves 100 of the 270
    // pixels on the screen and must be pulled back to width - 270. The last two cases mark the
    // limit: flush with the edge stays, one pixel further is moved back by one.
    const Case cases[] = {
        {"inside", {40, 50}, {40, 50}},
        {"left edge", {-40, 50}, {0, 50}},
        {"top edge", {40, -30}, {40, 0}},
        {"top-left corner", {-5, -5}, {0, 0}},
        {"right edge", {s.width() - 100, 50}, {s.width() - w, 50}},
        {"bottom edge", {40, s.height() - 10}, {40, s.height() - h}},
        {"bottom-right corner", {s.width() + 20, s.height() + 20}, {s.width() - w, s.height() - h}},
        {"exactly at the right and bottom", {s.width() - w, s.height() - h}, {s.width() - w, s.height() - h}},
        {"one past the right", {s.width() - w + 1, 7}, {s.width() - w, 7}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        form->move(s.topLeft() + c.to);
        Deliver();
        EXPECT_EQ(form->pos(), s.topLeft() + c.expected);
    }
}

TEST_F(WindowMoves, MovedHandlerCorrectsAWindowPutOffScreen) {
    // The correction also works when asked directly, after a move that has
    // not been reported yet.
    const QRect s = Screen();
    // With the handler off, the move itself corrects nothing; otherwise the direct call would find
    // the window already in place.
    form->OnMoved = nullptr;
    form->move(s.left() - 60, s.top() + s.height());
    form->FormMoved(form.get());
    EXPECT_EQ(form->pos(), QPoint(s.left(), s.top() + s.height() - form->height()));
}

TEST_F(WindowMoves, SurfaceDragsTheWindow) {
    struct Case {
        const char* what;
        QPoint at;
    };
    // Points on the skin and on the controls drawn on it.
    const Case cases[] = {
        {"status line", {30, 272}}, {"track counter", {180, 272}}, {"track length", {230, 272}},
        {"title line", {100, 40}},  {"peak meter", {90, 11}},      {"upper skin", {5, 90}},
        {"lower skin", {5, 300}},   {"volume gauge", {100, 64}},
    };
    form->move(Screen().topLeft() + QPoint(100, 100));
    Deliver();
    // Adds up over the cases, since the window is not put back between drags: eight drags of (13,
    // 7) take it (104, 56) from its start. The points are relative to the window, so they stay
    // right as it travels.
    QPoint expected = form->pos();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Drag(c.at, {13, 7});
        expected += QPoint(13, 7);
        EXPECT_EQ(form->pos(), expected);
        // The release must end the drag, or later moves would still pull the window along.
        EXPECT_FALSE(form->FrameDragging);
    }
    EXPECT_TRUE(dialogs->boxes.empty());
}

TEST_F(WindowMoves, ControlsWithAWindowOfTheirOwnDoNotDrag) {
    struct Case {
        const char* what;
        QPoint at;
    };
    const Case cases[] = {
        {"title strip", {130, 25}}, {"label row", {200, 54}},        {"seek bar", {100, 75}},
        {"volume bar", {200, 100}}, {"transport button", {48, 100}}, {"action button", {170, 299}},
    };
    // Well away from the edges, so a window that stays put does so because it was not dragged and
    // not because it was pushed back.
    form->move(Screen().topLeft() + QPoint(100, 100));
    Deliver();
    const QPoint start = form->pos();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Drag(c.at, {13, 7});
        EXPECT_EQ(form->pos(), start);
    }
}

TEST_F(WindowMoves, DraggedPastAnEdgeSnapsBack) {
    const QRect s = Screen();
    form->move(s.topLeft() + QPoint(10, 10));
    Deliver();
    // The drag alone would end at (-40, -30) from the screen's corner, outside on both axes, so
    // both are corrected.
    Drag({30, 272}, {-50, -40});
    EXPECT_EQ(form->pos(), s.topLeft());
}

TEST_F(WindowMoves, RightButtonAndPlainMovesLeaveItInPlace) {
    form->move(Screen().topLeft() + QPoint(100, 100));
    Deliver();
    const QPoint start = form->pos();
    QWindow* w = form->windowHandle();
    QTest::mousePress(w, Qt::RightButton, {}, {30, 272});
    QTest::mouseMove(w, {60, 290});
    QTest::mouseRelease(w, Qt::RightButton, {}, {60, 290});
    // No button is held any more, so this is a plain move across the window.
    QTest::mouseMove(w, {90, 200});
    Deliver();
    EXPECT_EQ(form->pos(), start);
}

}  // namespace
