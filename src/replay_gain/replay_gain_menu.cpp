// The ReplayGain menu in the window's "Opt" menu: the mode, the preamp and
// the gain of files without tags, each ticked where it stands, kept in
// Corvanel.ini and handed to the decoder for the files opened next.
#include "app/unit1.h"
#include "replay_gain/replay_gain_choice.h"
#include "widgets/error_report.h"
#include "widgets/ini_file.h"
#include "xaudio/xaudio_player.h"

namespace {

// All lie within the limit of 15. The ini file may hold a value between them, such as 4, which is
// used but leaves no step ticked.
constexpr int kGainSteps[] = {6, 3, 0, -3, -6};

// Only a positive gain needs its sign added: 3 gives "+3 dB", 0 gives "0 dB", and -3 brings its
// own minus.
QString GainCaption(int db) { return (db > 0 ? QStringLiteral("+%1 dB") : QStringLiteral("%1 dB")).arg(db); }

}  // namespace

// Has to run before ReadReplayGainSetting, which ticks the items made here through the three menu
// pointers.
void TForm1::CreateReplayGainMenu() {
    RxPopupMenu2->Add(new TMenuItem(this, "-"));
    ReplayGain1 = RxPopupMenu2->Add(new TMenuItem(this, "ReplayGain"));
    const std::pair<ReplayGainMode, const char*> modes[] = {{ReplayGainMode::Automatic, "Automatic"},
                                                            {ReplayGainMode::Track, "Track Gain"},
                                                            {ReplayGainMode::Album, "Album Gain"},
                                                            {ReplayGainMode::Off, "Off"}};
    for (const auto& [mode, caption] : modes) {
        TMenuItem* item = ReplayGain1->Add(new TMenuItem(this, caption));
        // The tag holds the value the item stands for; ShowReplayGainSetting finds the item to
        // tick by it.
        item->SetTag(static_cast<int>(mode));
        // The mode is copied into the handler because the binding refers to the local array, which
        // is gone by the time of a click.
        item->OnClick = [this, mode = mode](TObject*) {
            // Copied at the click, not when the menu is built, so the two fields this item does
            // not change keep their current values.
            ReplayGainChoice choice = ReplayGainSetting;
            choice.mode = mode;
            ChooseReplayGain(choice);
        };
    }
    ReplayGain1->Add(new TMenuItem(this, "-"));
    ReplayGainPreamp1 = ReplayGain1->Add(new TMenuItem(this, "Preamp"));
    ReplayGainUntagged1 = ReplayGain1->Add(new TMenuItem(this, "Files Without Gain"));
    for (const int db : kGainSteps) {
        TMenuItem* preamp = ReplayGainPreamp1->Add(new TMenuItem(this, GainCaption(db)));
        preamp->SetTag(db);
        preamp->OnClick = [this, db](TObject*) {
            ReplayGainChoice choice = ReplayGainSetting;
            choice.preampDb = db;
            ChooseReplayGain(choice);
        };
        TMenuItem* untagged = ReplayGainUntagged1->Add(new TMenuItem(this, GainCaption(db)));
        untagged->SetTag(db);
        untagged->OnClick = [this, db](TObject*) {
            ReplayGainChoice choice = ReplayGainSetting;
            choice.untaggedDb = db;
            ChooseReplayGain(choice);
        };
    }
}

// The setting is read before it is shown and applied, since both steps work from
// ReplayGainSetting.
void TForm1::ReadReplayGainSetting() {
    // Automatic follows the shuffle from the next track on.
    connect(&ListeningChoice, &Listening::Changed, this, [this] { ApplyReplayGainSetting(); });
    ReplayGainSetting = ReadReplayGainChoice(TIniFile(UserFiles().Settings));
    ShowReplayGainSetting();
    ApplyReplayGainSetting();
}

// Every menu item ends here. The member is set first because the ticks and the decoder are both
// fed from it, not from the argument.
void TForm1::ChooseReplayGain(const ReplayGainChoice& choice) {
    ReplayGainSetting = choice;
    ShowReplayGainSetting();
    TIniFile ini(UserFiles().Settings);
    WriteReplayGainChoice(ini, choice);
    ApplyReplayGainSetting();
}

void TForm1::ShowReplayGainSetting() {
    // The Preamp and Files Without Gain submenus and the separator sit among the modes but were
    // given no mode as their tag, so they are passed over; otherwise a chance match could tick
    // them.
    for (TMenuItem* item : ReplayGain1->Items())
        if (!item->IsSeparator() && item->Items().empty())
            item->SetChecked(item->Tag() == static_cast<int>(ReplayGainSetting.mode));
    for (TMenuItem* item : ReplayGainPreamp1->Items()) item->SetChecked(item->Tag() == ReplayGainSetting.preampDb);
    for (TMenuItem* item : ReplayGainUntagged1->Items()) item->SetChecked(item->Tag() == ReplayGainSetting.untaggedDb);
}

void TForm1::ApplyReplayGainSetting() {
    // The mode field here holds an XA_REPLAY_GAIN_* number, not a ReplayGainMode; it borrows the
    // struct so that one comparison covers all three values. Going from Automatic to Track Gain
    // while shuffled gives the same record, so nothing is sent.
    const ReplayGainChoice sent{
        static_cast<ReplayGainMode>(DecoderReplayGainMode(ReplayGainSetting.mode, ListeningChoice.Shuffle())),
        ReplayGainSetting.preampDb, ReplayGainSetting.untaggedDb};
    // Repeat changes the listening choices too, and the decoder's gain not.
    if (ReplayGainSent == sent) return;
    ReplayGainSent = sent;
    // The cast back to int undoes the borrowing above.
    Guarded([this, sent] { XaudioPlayer->SetReplayGain(static_cast<int>(sent.mode), sent.preampDb, sent.untaggedDb); });
}
