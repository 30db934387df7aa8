// The credits panel: the "Author" tick, the tray's title item, the double
// click that leaves it, and how the view commands leave it.
#include <QTest>

#include "form_fixture.h"

namespace {

class CreditsPanel : public FormTest {
protected:
    void SetUp() override {
        FormTest::SetUp();
        StartForm();
    }
    // The panel's three marks: shown, scrolling, ticked.
    void ExpectCredits(bool shown, bool scrolling, bool ticked) {
        EXPECT_EQ(form->SecretPanel1->Visible(), shown);
        EXPECT_EQ(form->SecretPanel1->Active(), scrolling);
        EXPECT_EQ(form->Author1->Checked(), ticked);
        EXPECT_EQ(form->Author1->Action()->isChecked(), ticked) << "the drawn tick";
    }
};

TEST_F(CreditsPanel, HiddenAtStartWithLinesToScroll) {
    ExpectCredits(false, false, false);
    EXPECT_GE(form->SecretPanel1->Lines().size(), 40);
}

TEST_F(CreditsPanel, BothMenuItemsToggleTheSamePanel) {
    // Triggered as the menus do, so Qt's own toggling of a checkable action
    // would show here.
    form->Author1->Action()->trigger();
    ExpectCredits(true, true, true);
    EXPECT_EQ(form->SecretPanel1->pos(), QPoint(12, 132));
    form->Corvanelv151->Action()->trigger();
    ExpectCredits(false, false, false);
    form->Corvanelv151->Action()->trigger();
    ExpectCredits(true, true, true);
    form->Author1->Action()->trigger();
    ExpectCredits(false, false, false);
    EXPECT_FALSE(form->Corvanelv151->Checked()) << "the tray item has no tick of its own";
}

TEST_F(CreditsPanel, DoubleClickLeavesIt) {
    form->Author1->Action()->trigger();
    QTest::mouseDClick(form->SecretPanel1, Qt::LeftButton, {}, QPoint(100, 70));
    ExpectCredits(false, false, false);
    // The next command shows it again.
    form->Author1->Action()->trigger();
    ExpectCredits(true, true, true);
}

TEST_F(CreditsPanel, ViewCommandsHideItButKeepTheTick) {
    const std::pair<const char*, void (TForm1::*)(TObject*)> views[] = {
        {"Ctl", &TForm1::Label2Click}, {"Radio", &TForm1::Label3Click}, {"Pls", &TForm1::Label6Click}};
    for (auto [name, command] : views) {
        SCOPED_TRACE(name);
        form->Author1->Action()->trigger();
        ExpectCredits(true, true, true);
        (form.get()->*command)(form.get());
        ExpectCredits(false, true, true);
        // The first "Author" finds the tick and switches off; the second shows.
        form->Author1->Action()->trigger();
        ExpectCredits(false, false, false);
    }
    form->Author1->Action()->trigger();
    ExpectCredits(true, true, true);
}

TEST_F(CreditsPanel, VideoCoversIt) {
    form->Author1->Action()->trigger();
    form->Label17Click(form->Label17);
    ExpectCredits(true, true, true);
    QWidget* top = form->childAt(12 + 123, 132 + 74);
    while (top && top->parentWidget() != form.get()) top = top->parentWidget();
    EXPECT_EQ(top, form->Panel3);
}

TEST_F(CreditsPanel, ShownAboveEveryOtherView) {
    for (auto command : {&TForm1::Label2Click, &TForm1::Label3Click, &TForm1::Label6Click}) {
        (form.get()->*command)(form.get());
        form->ShowStreamInformation();
        form->SecretPanel1DblClick(form->SecretPanel1);
        form->Author1->Action()->trigger();
        QWidget* top = form->childAt(12 + 123, 132 + 60);
        while (top && top->parentWidget() != form.get()) top = top->parentWidget();
        EXPECT_EQ(top, form->SecretPanel1);
    }
}

}  // namespace
