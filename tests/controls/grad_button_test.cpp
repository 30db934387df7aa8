// A disabled gradient button shows it: its caption turns to the etched grey
// of the class library's disabled buttons whatever its font colour, and
// comes back when the button is enabled again.
#include <gtest/gtest.h>

#include <QImage>

#include "widgets/grad_button.h"

namespace {

QImage Render(TGradBtn& b) { return b.grab().toImage().convertToFormat(QImage::Format_RGB32); }

// Pixels at least this much darker than the captionless button: where grey
// ink lies over the lighter gradient.
int DarkerPixels(const QImage& image, const QImage& background) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(background.pixel(x, y)) - qGray(image.pixel(x, y)) > 20) ++n;
    return n;
}

TEST(GradButtonLook, ADisabledCaptionIsTheSameGreyInEveryFontColour) {
    TGradBtn reference(nullptr);
    reference.resize(34, 17);
    reference.SetEnabled(false);
    const QImage background = Render(reference);
    reference.SetCaption("Load");
    const QImage greyLook = Render(reference);
    EXPECT_GT(DarkerPixels(greyLook, background), 10) << "no grey caption over the gradient";

    const TColor colours[] = {clWhite, clSilver, clLime, clYellow, clRed, clBlue};
    for (TColor colour : colours) {
        SCOPED_TRACE("font colour " + std::to_string(colour));
        TGradBtn b(nullptr);
        b.resize(34, 17);
        b.SetCaption("Load");
        b.SetFontColor(colour);
        const QImage enabled = Render(b);
        b.SetEnabled(false);
        EXPECT_EQ(Render(b), greyLook);
        EXPECT_NE(enabled, greyLook);
        b.SetEnabled(true);
        EXPECT_EQ(Render(b), enabled);
    }
}

}  // namespace
