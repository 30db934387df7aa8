// The ReplayGain menu: what the decoder is told at start and on a click,
// what Corvanel.ini keeps, and the ticks that show it.
#include "form_fixture.h"

namespace {

class ReplayGainMenu : public FormTest {
protected:
    void StartWith(const QByteArray& ini) {
        // The settings must be on disk before the form starts, since the start is when they are
        // read.
        WriteProgramFile("Corvanel.ini", ini);
        StartForm();
    }
    TMenuItem* Item(TMenuItem* menu, const QString& caption) {
        for (TMenuItem* item : menu->Items())
            if (item->Caption() == caption) return item;
        ADD_FAILURE() << "no item " << caption.toStdString();
        return nullptr;
    }
    // The captions ticked in MENU.
    QStringList Ticked(TMenuItem* menu) {
        // All ticked captions are gathered, so comparing with a list of one also fails when a
        // second item is ticked or none is.
        QStringList ticked;
        for (TMenuItem* item : menu->Items())
            if (item->Checked()) ticked << item->Caption();
        return ticked;
    }
};

}  // namespace

TEST_F(ReplayGainMenu, StartsAutomaticWhichPlaysTheListInOrderByAlbumGain) {
    StartForm();
    // The decoder is told a resolved mode, not "automatic": without shuffle that is 2, the album
    // gain. The two numbers after it are the preamp and the gain for untagged files.
    EXPECT_EQ(CommandsMatching("set_replay_gain"), std::vector<std::string>{"set_replay_gain 2 0.00 0.00"});
    EXPECT_EQ(Ticked(form->ReplayGain1), QStringList{"Automatic"});
    EXPECT_EQ(Ticked(form->ReplayGainPreamp1), QStringList{"0 dB"});
    EXPECT_EQ(Ticked(form->ReplayGainUntagged1), QStringList{"0 dB"});
}

TEST_F(ReplayGainMenu, AChoiceIsSentTickedAndKeptForTheNextStart) {
    StartForm();
    Commands();
    Item(form->ReplayGain1, "Track Gain")->Click();
    EXPECT_EQ(Commands(), std::vector<std::string>{"set_replay_gain 1 0.00 0.00"});
    Item(form->ReplayGainPreamp1, "+3 dB")->Click();
    // Each choice sends all three values again, so the earlier ones must be carried along: mode 1
    // stays while the preamp becomes 3.00.
    EXPECT_EQ(Commands(), std::vector<std::string>{"set_replay_gain 1 3.00 0.00"});
    Item(form->ReplayGainUntagged1, "-6 dB")->Click();
    EXPECT_EQ(Commands(), std::vector<std::string>{"set_replay_gain 1 3.00 -6.00"});
    EXPECT_EQ(Ticked(form->ReplayGain1), QStringList{"Track Gain"});
    EXPECT_EQ(Ticked(form->ReplayGainPreamp1), QStringList{"+3 dB"});
    EXPECT_EQ(Ticked(form->ReplayGainUntagged1), QStringList{"-6 dB"});
    CloseForm();
    const QByteArray ini = ReadProgramFile("Corvanel.ini");
    EXPECT_TRUE(ini.contains("[ReplayGain]")) << ini.toStdString();

    // The fake starts afresh, so the command checked next can only come from what the close wrote
    // to the ini.
    fake_xa_reset();
    StartForm();
    EXPECT_EQ(CommandsMatching("set_replay_gain"), std::vector<std::string>{"set_replay_gain 1 3.00 -6.00"});
    EXPECT_EQ(Ticked(form->ReplayGain1), QStringList{"Track Gain"});
    Item(form->ReplayGain1, "Off")->Click();
    EXPECT_EQ(Commands(), std::vector<std::string>{"set_replay_gain 0 3.00 -6.00"});
}

TEST_F(ReplayGainMenu, AutomaticTakesTheTrackGainWhileShuffling) {
    StartForm();
    Commands();
    form->Shuffle1->Click();
    EXPECT_EQ(CommandsMatching("set_replay_gain"), std::vector<std::string>{"set_replay_gain 1 0.00 0.00"});
    form->RepeatTrack1->Click();
    // The shuffle is still on, so the resolved mode remains 1 and nothing needs sending; the next
    // click on Shuffle1 turns it off and gives 2.
    EXPECT_TRUE(CommandsMatching("set_replay_gain").empty());
    form->Shuffle1->Click();
    EXPECT_EQ(CommandsMatching("set_replay_gain"), std::vector<std::string>{"set_replay_gain 2 0.00 0.00"});
    // A mode of its own does not follow the shuffle.
    Item(form->ReplayGain1, "Album Gain")->Click();
    Commands();
    form->Shuffle1->Click();
    EXPECT_TRUE(CommandsMatching("set_replay_gain").empty());
}

TEST_F(ReplayGainMenu, HandEditedValuesAreHeldWithinReason) {
    // Modes 9 and -1 are out of range and end up as 2. Gains are limited to 15 dB either way, so
    // 99 becomes 15.00 and -99 becomes -15.00, while text that is no number and a missing key both
    // give 0.00.
    const struct {
        const char* ini;
        const char* sent;
    } cases[] = {
        {"[ReplayGain]\nMode=9\nPreamp=99\nUntagged=-99\n", "set_replay_gain 2 15.00 -15.00"},
        {"[ReplayGain]\nMode=-1\nPreamp=garbage\n", "set_replay_gain 2 0.00 0.00"},
        {"[ReplayGain]\nMode=2\nPreamp=4\n", "set_replay_gain 2 4.00 0.00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ini);
        fake_xa_reset();
        StartWith(c.ini);
        EXPECT_EQ(CommandsMatching("set_replay_gain"), std::vector<std::string>{c.sent});
        // The form is gone before the next case writes its own ini.
        form.reset();
    }
}
