// Looks that follow the mouse: the close and minimise pictures of the title
// strip, the balance step pictures and the Files button's caption.
#include <QTest>
#include <QWindow>

#include "form_fixture.h"

namespace {

class TitleStrip : public FormTest {
protected:
    void SetUp() override {
        FormTest::SetUp();
        StartForm();
    }
    // Moves the mouse over a point of the window as the window system does.
    void MoveTo(QPoint client) {
        QTest::mouseMove(form->windowHandle(), client);
        Deliver();
    }
    static QPoint Centre(QWidget* w, QWidget* in) { return w->mapTo(in, w->rect().center()); }
    static bool Looks(TImage* image, TImage* stock) { return image->Picture().Bitmap() == stock->Picture().Bitmap(); }
};

TEST_F(TitleStrip, StockLooksDiffer) {
    ASSERT_NE(form->Image14->Picture().Bitmap(), form->Image15->Picture().Bitmap());
    ASSERT_NE(form->Image17->Picture().Bitmap(), form->Image18->Picture().Bitmap());
    EXPECT_TRUE(Looks(form->Image13, form->Image15));
    EXPECT_TRUE(Looks(form->Image16, form->Image18));
}

TEST_F(TitleStrip, PicturesLightUpAndGoBackOnlyOverTheStrip) {
    TForm1& f = *form;
    const QPoint close = Centre(f.Image13, &f);
    const QPoint minimise = Centre(f.Image16, &f);
    const QPoint strip = f.Panel18->mapTo(&f, QPoint(230, 13));  // below the pictures, right of the texts
    const QPoint surface(5, 300);
    ASSERT_EQ(f.Panel18->childAt(230, 13), nullptr);

    struct Step {
        const char* where;
        QPoint at;
        TImage* closeLook;
        TImage* minimiseLook;
    };
    const Step steps[] = {
        {"over close", close, f.Image14, f.Image18},
        {"over minimise", minimise, f.Image14, f.Image17},
        {"off onto the skin", surface, f.Image14, f.Image17},
        {"over the strip", strip, f.Image15, f.Image18},
        {"over minimise again", minimise, f.Image15, f.Image17},
        {"over the strip again", strip, f.Image15, f.Image18},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.where);
        MoveTo(s.at);
        EXPECT_TRUE(Looks(f.Image13, s.closeLook));
        EXPECT_TRUE(Looks(f.Image16, s.minimiseLook));
    }
}

TEST_F(TitleStrip, BalanceStepsTakeTheirNormalLooksOverTheVolumeHalf) {
    TForm1& f = *form;
    f.Label2Click(f.Label2);
    f.Image11->AssignPicture(f.Image23->Picture());
    f.Image12->AssignPicture(f.Image24->Picture());
    ASSERT_FALSE(Looks(f.Image11, f.Image21));
    // A free spot of the panel itself, below the balance readout.
    const QPoint free(5, 100);
    ASSERT_EQ(f.ScrewPanel2->childAt(free), nullptr);
    MoveTo(f.ScrewPanel2->mapTo(&f, free));
    EXPECT_TRUE(Looks(f.Image11, f.Image21));
    EXPECT_TRUE(Looks(f.Image12, f.Image22));
}

TEST_F(TitleStrip, FilesCaptionTurnsWhiteUnderTheMouse) {
    ASSERT_EQ(form->Files->FontColor(), clSilver);
    MoveTo(Centre(form->Files, form.get()));
    EXPECT_EQ(form->Files->FontColor(), clWhite);
}

}  // namespace
