// The label row's view commands, run from every view into every other: the
// labels, the action row and the display area's panels.
#include <set>
#include <string>

#include "form_fixture.h"
#include "widgets/grad_button.h"

namespace {

// Switches a started form between its views by calling the click handlers of the label row, then
// compares captions, enabled states, colours, hints, visible panels and positions with what is
// expected. The table kRows pairs each starting view with each view that can be chosen, because
// some results depend on where the switch came from. Choose performs a switch, while Shown and
// LabelOf read back what the form shows and which label should be lit. The fixture starts no form
// itself, so each test calls StartForm, and those that walk the table discard the form after every
// row.
enum class View { Design, Control, Radio, Playlist, Video };

// The names appear only in failure traces. A view added to the enum without a case here would be
// reported as "?".
const char* Name(View v) {
    switch (v) {
    case View::Design: return "design";
    case View::Control: return "control";
    case View::Radio: return "radio";
    case View::Playlist: return "playlist";
    case View::Video: return "video";
    }
    return "?";
}

// Design is the view the form starts in and has no label to click, so choosing it does nothing. It
// works as a starting point on a fresh form but cannot be returned to, which is why no row has it
// as its target.
void Choose(TForm1& f, View v) {
    switch (v) {
    case View::Design: break;
    case View::Control: f.Label2Click(f.Label2); break;
    case View::Radio: f.Label3Click(f.Label3); break;
    case View::Playlist: f.Label6Click(f.Label6); break;
    case View::Video: f.Label17Click(f.Label17); break;
    }
}

struct Row {
    View from, to;
    // Both arrays follow the order Clear, Del, Load, Save, the order in which the test lists the
    // buttons.
    const char* captions[4];
    bool enabled[4];
    std::set<std::string> shown;  // of the display area's controls and Edit1
};

// Rows into the control and the playlist view are alike whatever came before, since those views
// set all they show. Radio and video leave part of the previous view in place: from control to
// radio the second button still reads "Reset", and from control to video Panel2 stays visible
// beside Panel3. Leaving the video view takes Panel3 away again.
const Row kRows[] = {
    // Into the control view.
    {View::Design, View::Control, {"off", "Reset", "Load", "Save"}, {1, 1, 0, 0}, {"Panel2"}},
    {View::Radio, View::Control, {"off", "Reset", "Load", "Save"}, {1, 1, 0, 0}, {"Panel2"}},
    {View::Playlist, View::Control, {"off", "Reset", "Load", "Save"}, {1, 1, 0, 0}, {"Panel2"}},
    {View::Video, View::Control, {"off", "Reset", "Load", "Save"}, {1, 1, 0, 0}, {"Panel2"}},
    {View::Control, View::Control, {"off", "Reset", "Load", "Save"}, {1, 1, 0, 0}, {"Panel2"}},
    // Into the radio view: Del keeps whatever caption it had, disabled.
    {View::Design, View::Radio, {"off", "Del", "Load", "Save"}, {1, 0, 0, 0}, {"ListBox1", "Edit1"}},
    {View::Control, View::Radio, {"off", "Reset", "Load", "Save"}, {1, 0, 0, 0}, {"ListBox1", "Edit1"}},
    {View::Playlist, View::Radio, {"off", "Del", "Load", "Save"}, {1, 0, 0, 0}, {"ListBox1", "Edit1"}},
    {View::Video, View::Radio, {"off", "Del", "Load", "Save"}, {1, 0, 0, 0}, {"ListBox1", "Edit1"}},
    {View::Radio, View::Radio, {"off", "Del", "Load", "Save"}, {1, 0, 0, 0}, {"ListBox1", "Edit1"}},
    // Into the playlist view.
    {View::Design, View::Playlist, {"Clear", "Del", "Load", "Save"}, {1, 1, 1, 1}, {"ListBox2"}},
    {View::Control, View::Playlist, {"Clear", "Del", "Load", "Save"}, {1, 1, 1, 1}, {"ListBox2"}},
    {View::Radio, View::Playlist, {"Clear", "Del", "Load", "Save"}, {1, 1, 1, 1}, {"ListBox2"}},
    {View::Video, View::Playlist, {"Clear", "Del", "Load", "Save"}, {1, 1, 1, 1}, {"ListBox2"}},
    {View::Playlist, View::Playlist, {"Clear", "Del", "Load", "Save"}, {1, 1, 1, 1}, {"ListBox2"}},
    // Into the video view: the previous view's captions and panels stay.
    {View::Design, View::Video, {"Clear", "Del", "Load", "Save"}, {0, 0, 0, 0}, {"Panel3"}},
    {View::Control, View::Video, {"off", "Reset", "Load", "Save"}, {0, 0, 0, 0}, {"Panel2", "Panel3"}},
    {View::Radio, View::Video, {"off", "Del", "Load", "Save"}, {0, 0, 0, 0}, {"ListBox1", "Edit1", "Panel3"}},
    {View::Playlist, View::Video, {"Clear", "Del", "Load", "Save"}, {0, 0, 0, 0}, {"ListBox2", "Panel3"}},
    {View::Video, View::Video, {"Clear", "Del", "Load", "Save"}, {0, 0, 0, 0}, {"Panel3"}},
};

// The whole set is compared, so a control that should have been hidden fails a row just as a
// missing one does. TextListBox1 and SecretPanel1 are in no row and must therefore stay hidden
// throughout. A new control of the display area goes unnoticed until it is listed here.
std::set<std::string> Shown(TForm1& f) {
    const std::pair<const char*, TControl*> all[] = {
        {"ListBox2", f.ListBox2},
        {"Panel2", f.Panel2},
        {"ListBox1", f.ListBox1},
        {"TextListBox1", f.TextListBox1},
        {"SecretPanel1", f.SecretPanel1},
        {"Panel3", f.Panel3},
        {"Edit1", f.Edit1},
    };
    std::set<std::string> shown;
    for (auto [name, c] : all)
        if (c->Visible()) shown.insert(name);
    return shown;
}

// The design view lights no label, so it yields null, which matches none of the labels compared
// with it.
TLabel* LabelOf(TForm1& f, View v) {
    switch (v) {
    case View::Control: return f.Label2;
    case View::Radio: return f.Label3;
    case View::Playlist: return f.Label6;
    case View::Video: return f.Label17;
    default: return nullptr;
    }
}

class ViewSwitching : public FormTest {};

// Each row gets a fresh form and exactly two choices. Without the restart, captions and panels
// left over from earlier rows would mix into the results for radio and video.
TEST_F(ViewSwitching, EachViewFromEachOther) {
    for (const Row& row : kRows) {
        SCOPED_TRACE(std::string(Name(row.from)) + " -> " + Name(row.to));
        StartForm();
        TForm1& f = *form;
        Choose(f, row.from);
        Choose(f, row.to);

        TGradBtn* buttons[] = {f.Clear, f.Del, f.Load, f.Save};
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(buttons[i]->Caption(), row.captions[i]) << "button " << i;
            EXPECT_EQ(buttons[i]->Enabled(), row.enabled[i]) << "button " << i;
        }
        // Of these four labels only the chosen view's is lime, so the previous one must have gone
        // back to teal.
        for (TLabel* l : {f.Label2, f.Label3, f.Label6, f.Label17})
            EXPECT_EQ(l->FontColor(), l == LabelOf(f, row.to) ? clLime : clTeal) << l->Caption().toStdString();
        EXPECT_EQ(f.Label13->FontColor(), clTeal);
        EXPECT_EQ(Shown(f), row.shown);
        // The element type is written out because a bare braced list needs pointers of one type,
        // while these point to different kinds of control.
        for (TControl* c : std::initializer_list<TControl*>{f.ListBox2, f.Panel2, f.ListBox1, f.Panel3})
            if (c->Visible()) {
                EXPECT_EQ(c->pos(), QPoint(12, 132));
            }
        // The edit field stands 135 pixels below the top of the lists and panels, which all share
        // one corner. It is also checked in the video view when that was reached from radio.
        if (f.Edit1->Visible()) {
            EXPECT_EQ(f.Edit1->pos(), QPoint(12, 267));
        }
        form.reset();
    }
}

// What the row shows of each button matches what a click on it does: a
// disabled button looks the same whatever its font colour (grey), and not
// like itself enabled.
TEST_F(ViewSwitching, DisabledActionButtonsLookDisabled) {
    auto render = [](TGradBtn* b) { return b->grab().toImage().convertToFormat(QImage::Format_RGB32); };
    for (const Row& row : kRows) {
        SCOPED_TRACE(std::string(Name(row.from)) + " -> " + Name(row.to));
        StartForm();
        TForm1& f = *form;
        Choose(f, row.from);
        Choose(f, row.to);
        for (TGradBtn* b : {f.Clear, f.Del, f.Load, f.Save}) {
            // The playlist view enables all four buttons, so its rows check nothing here. Control
            // leaves two to check, radio three and video all four.
            if (b->Enabled()) continue;
            SCOPED_TRACE(b->Caption().toStdString());
            const QImage shown = render(b);
            const TColor colour = b->FontColor();
            // Picks a colour that is sure to differ from the current one, as setting the same
            // colour again would prove nothing.
            b->SetFontColor(colour == clRed ? clBlue : clRed);
            EXPECT_EQ(render(b), shown) << "the caption keeps its font colour";
            // The colour is put back before the button is enabled, so that the difference found
            // next comes from the enabled state alone.
            b->SetFontColor(colour);
            b->SetEnabled(true);
            EXPECT_NE(render(b), shown);
            b->SetEnabled(false);
        }
        form.reset();
    }
}

// The order of the views matters. Radio comes first, while the captions are still silver, to show
// that it leaves them alone; once the control view has turned them white, that could no longer be
// seen as silver.
TEST_F(ViewSwitching, HintsAndCaptionColoursFollowTheView) {
    StartForm();
    TForm1& f = *form;
    for (TGradBtn* b : {f.Clear, f.Del, f.Load, f.Save}) EXPECT_EQ(b->FontColor(), clSilver);

    f.Label3Click(f.Label3);
    EXPECT_EQ(f.Clear->Hint(), "Enable/Disable_Equalizer");
    EXPECT_EQ(f.Del->Hint(), "Remove Files");
    for (TGradBtn* b : {f.Clear, f.Del, f.Load, f.Save})
        EXPECT_EQ(b->FontColor(), clSilver) << "radio changes no colour";

    f.Label2Click(f.Label2);
    EXPECT_EQ(f.Clear->Hint(), "Enable/Disable_Equalizer");
    EXPECT_EQ(f.Del->Hint(), "Reset equalizer");
    for (TGradBtn* b : {f.Clear, f.Del, f.Load, f.Save}) EXPECT_EQ(b->FontColor(), clWhite);

    f.Label6Click(f.Label6);
    EXPECT_EQ(f.Clear->Hint(), "Clear Playlist");
    EXPECT_EQ(f.Del->Hint(), "Remove Files");
    EXPECT_EQ(f.Load->Hint(), "Load Playlist");
    EXPECT_EQ(f.Save->Hint(), "Save Playlist");
}

// The tag of Clear holds the equalizer's switch, and 1 reads as "on". The control and radio views
// turn it into the button's caption, while the playlist view writes "Clear" over it.
TEST_F(ViewSwitching, SwitchCaptionFollowsTheEqualizerSwitch) {
    StartForm();
    TForm1& f = *form;
    f.Clear->SetTag(1);
    f.Label2Click(f.Label2);
    EXPECT_EQ(f.Clear->Caption(), "on");
    // The detour through the playlist replaces the caption, so the "on" found afterwards was
    // written by the radio view and is not left over from the control view.
    f.Label6Click(f.Label6);
    f.Label3Click(f.Label3);
    EXPECT_EQ(f.Clear->Caption(), "on");
    // A tag that is neither value names no state for the radio view.
    f.Label6Click(f.Label6);
    f.Clear->SetTag(7);
    f.Label3Click(f.Label3);
    EXPECT_EQ(f.Clear->Caption(), "Clear");
    // With the same tag of 7 the control view does write a caption, "off", where the radio view
    // left "Clear" standing.
    f.Label2Click(f.Label2);
    EXPECT_EQ(f.Clear->Caption(), "off");
}

TEST_F(ViewSwitching, PlaylistReplacesTheStreamInformation) {
    StartForm();
    TForm1& f = *form;
    f.Label3Click(f.Label3);
    f.ShowStreamInformation();
    // Makes sure the information was on display, or the check that the playlist hides it would
    // pass without showing anything.
    ASSERT_TRUE(f.TextListBox1->Visible());
    f.Label6Click(f.Label6);
    EXPECT_FALSE(f.TextListBox1->Visible());
    EXPECT_TRUE(f.ListBox2->Visible());
}

TEST_F(ViewSwitching, VideoPanelLiesAboveTheViewItCovers) {
    StartForm();
    TForm1& f = *form;
    // The control view comes first because its Panel2 stays visible under the video panel at the
    // same corner, so only the stacking order decides which of them is seen.
    f.Label2Click(f.Label2);
    f.Label17Click(f.Label17);
    // The topmost visible child at the display area's centre is the video panel.
    QWidget* top = f.childAt(12 + 123, 132 + 74);
    while (top && top->parentWidget() != &f) top = top->parentWidget();
    EXPECT_EQ(top, f.Panel3);
}

}  // namespace
