// Stations, typed addresses, the stream-address dialog and the stream
// information list, against the fake decoder.
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include "controls/slider.h"
#include "form_fixture.h"
#include "radio/radio_stations.h"
#include "radio/unit2.h"

namespace {
// Each test begins with the window built, the dialog made, Label3 clicked and the command log
// emptied, so that Commands() then returns just what the test itself caused.
class Radio : public FormTest {
protected:
    void SetUp() override {
        FormTest::SetUp();
        StartForm();
        urlStream = std::make_unique<TUrlStream>(form.get());
        UrlStream = urlStream.get();
        form->Label3Click(form.get());
        Commands();
    }
    void TearDown() override {
        // The dialog was constructed on the form, so it is destroyed before the base class tears
        // down. UrlStream is cleared afterwards so that it does not dangle.
        urlStream.reset();
        UrlStream = nullptr;
        FormTest::TearDown();
    }
    void ShowProperties(std::initializer_list<std::pair<const char*, const char*>> entries) {
        std::vector<xa_property> props;
        for (const auto& [name, value] : entries) props.push_back({name, 0, value});
        xa_message m{};
        m.type = XA_MSG_STREAM_PROPERTIES;
        // The message holds a pointer into the local vector, not a copy of it; props stays alive
        // until Inject has returned.
        m.u.properties = {uint32_t(props.size()), props.data()};
        Inject(m);
    }
    std::unique_ptr<TUrlStream> urlStream;
};
}  // namespace

TEST_F(Radio, StationTableIsCompleteHttpWithPorts) {
    ASSERT_EQ(RadioStations.size(), 18u);
    for (const TRadioStation& s : RadioStations) {
        EXPECT_TRUE(s.Address.startsWith("http://")) << s.Address.toStdString();
        const QString hostPort = s.Address.mid(7).section('/', 0, 0);
        EXPECT_TRUE(hostPort.contains(':')) << s.Address.toStdString();
        EXPECT_FALSE(s.Name.isEmpty());
    }
    // The rows of the list box follow the table's order, which lets the other tests use one index
    // for both.
    for (int i = 0; i < 18; ++i) {
        EXPECT_EQ(form->ListBox1->Items().Text(i), RadioStations[size_t(i)].Name);
        EXPECT_EQ(form->ListBox1->Items().Object(i), form->Image7->Picture().Bitmap());
    }
    // Without this the bitmap comparison in the loop could hold with both sides empty.
    EXPECT_FALSE(form->Image7->Picture().Empty());
    // The edit's text ends in a space after the address; the hint has none.
    EXPECT_EQ(form->Edit1->Text(), "Example:" + RadioStations[17].Address + " ");
    EXPECT_EQ(form->Edit1->Hint(), "Enter here the url of radio. example:" + RadioStations[17].Address);
}

TEST_F(Radio, ClickingAStationOpensItAndParksTheSeekBar) {
    // The bar starts away from 200, so that the check below proves that the click moved it.
    form->SeekSlider->SetPosition(37);
    // The click goes through the view at the middle of row 3, so that selection and click handling
    // are both exercised, not just the handler.
    const QRect row = form->ListBox1->View()->visualRect(form->ListBox1->Items().index(3));
    QTest::mouseClick(form->ListBox1->View()->viewport(), Qt::LeftButton, {}, row.center());
    // The whole log is compared, so one click must send exactly one open and no other command.
    EXPECT_EQ(Commands(), std::vector<std::string>{"input_open " + RadioStations[3].Address.toStdString()});
    EXPECT_FALSE(form->StreamParametersText->Visible());
    EXPECT_TRUE(form->Label1->Visible());
    EXPECT_EQ(form->SeekSlider->Position(), 200);
    EXPECT_EQ(form->SongName->Caption(), "Corvanel v1.0 (Vezodidi) - " + RadioStations[3].Name);
    // The first "Buffer full" brings the parameters back over the progress.
    xa_message m{};
    m.type = XA_MSG_PROGRESS;
    m.u.progress = {0, 22, 0, ""};
    Inject(m);
    EXPECT_TRUE(form->StreamParametersText->Visible());
}

// After a chosen station the progress line shows until a stream's buffer is
// full; an input that does not connect (a file) shows its parameters at once.
TEST_F(Radio, TheNextInputsParametersReplaceTheProgressLine) {
    // TrackOpen and AddressTyped are the window's own opens; an open that
    // overtakes one still connecting leaves the older one silent.
    enum Step { Connecting, Opened, Closed, Failed, Parameters, BufferFull, TrackOpen, AddressTyped };
    // Each case begins with a click on station 3, which hides the parameters. The steps then play
    // out what the decoder reports and what the window opens, and parametersShown is what must
    // hold after the last of them.
    struct Case {
        const char* what;
        std::vector<Step> steps;
        bool parametersShown;
    };
    // What decides is whether the input that opened had reported connecting. When a file overtakes
    // the station, Connecting belongs to the station, TrackOpen starts the file, and the Opened
    // that follows is the file's, so its parameters show. When the file before closes during
    // connecting, the Closed is the old input's and the Opened is still the station's, so they
    // stay hidden until the buffer is full.
    const Case cases[] = {
        {"the station opens", {Connecting, Opened, Parameters}, false},
        {"the station fills its buffer", {Connecting, Opened, Parameters, BufferFull}, true},
        {"the station fails, then a file opens", {Connecting, Failed, Opened, Parameters}, true},
        {"the station plays, then a file opens", {Connecting, Opened, Parameters, Opened, Parameters}, true},
        {"the station fails, then a typed stream opens", {Connecting, Failed, Connecting, Opened, Parameters}, false},
        {"the file before closes while the station connects", {Connecting, Closed, Opened, Parameters}, false},
        {"the station closes, then a file opens", {Connecting, Opened, Parameters, Closed, Opened, Parameters}, true},
        {"the station fails, then a file fails, then a file opens",
         {Connecting, Failed, Failed, Opened, Parameters},
         true},
        {"a file overtakes the station while it connects", {Connecting, TrackOpen, Opened, Parameters}, true},
        {"the file before closes, then a file overtakes the station",
         {Closed, Connecting, TrackOpen, Opened, Parameters},
         true},
        {"the station opens just before a file's open, then the file",
         {Connecting, TrackOpen, Opened, Parameters, Closed, Opened, Parameters},
         true},
        {"a typed stream overtakes the station while it connects",
         {Connecting, AddressTyped, Connecting, Opened, Parameters},
         false},
        {"a file overtakes a typed stream that overtook the station",
         {Connecting, AddressTyped, Connecting, TrackOpen, Opened, Parameters},
         true},
    };
    // Gives the TrackOpen step a row 0 to play.
    form->TrackPaths.Append({"/music/one.mp3"});
    // Counted across all cases, so that each typed address differs from the last and each SetText
    // is a real change of the text.
    int typed = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        form->ListBox1->SetItemIndex(3);
        // Selecting a row from code opens nothing, so the click handler is called as well.
        form->ListBox1Click(form->ListBox1);
        ASSERT_FALSE(form->StreamParametersText->Visible());
        for (Step step : c.steps) {
            xa_message m{};
            switch (step) {
            case Connecting:
            case BufferFull:
                m.type = XA_MSG_PROGRESS;
                // Both steps use the same message type and differ in the second field: 16 for
                // Connecting, 22 for BufferFull.
                m.u.progress = {0, uint8_t(step == Connecting ? 16 : 22), 0, ""};
                Inject(m);
                break;
            case TrackOpen: form->PlayTrackAt(0); break;
            case AddressTyped: form->Edit1->SetText(QString("http://127.0.0.1:8000/live%1").arg(++typed)); break;
            case Opened: InjectInputState(XA_INPUT_OPEN); break;
            case Closed: InjectInputState(XA_INPUT_CLOSED); break;
            case Failed: InjectInputState(XA_INPUT_FAILED); break;
            case Parameters:
                m.type = XA_MSG_STREAM_PARAMETERS;
                m.u.parameters = {22050, 64, 1};
                Inject(m);
                break;
            }
        }
        EXPECT_EQ(form->StreamParametersText->Visible(), c.parametersShown);
        // The caption must be up to date even in the cases where it is hidden. The message {22050,
        // 64, 1} gives rate, bit rate and channels, while the caption puts the channels before the
        // bit rate.
        EXPECT_EQ(form->StreamParametersText->Caption(), "22050 Hz, 1 Ch, 64 kbps");
    }
}

TEST_F(Radio, ArrowKeysOpenEveryStationPassedOver) {
    form->ListBox1->SetItemIndex(0);
    form->ListBox1->View()->setFocus();
    // Drops whatever was sent so far, so that the log checked below begins with the first key.
    Commands();
    for (int i = 0; i < 3; ++i) {
        // Moved away from 200 on every pass, so that each key has to park the bar itself.
        form->SeekSlider->SetPosition(11);
        QTest::keyClick(form->ListBox1->View(), Qt::Key_Down);
        EXPECT_EQ(form->SeekSlider->Position(), 200);
        EXPECT_EQ(form->SongName->Caption(), "Corvanel v1.0 (Vezodidi) - " + RadioStations[size_t(i + 1)].Name);
    }
    // Three presses from row 0 pass rows 1, 2 and 3, and each must have its own open, in that
    // order, with none merged or left out.
    EXPECT_EQ(Commands(), (std::vector<std::string>{"input_open " + RadioStations[1].Address.toStdString(),
                                                    "input_open " + RadioStations[2].Address.toStdString(),
                                                    "input_open " + RadioStations[3].Address.toStdString()}));
    // Selecting a row from code opens nothing.
    form->ListBox1->SetItemIndex(7);
    EXPECT_TRUE(Commands().empty());
}

TEST_F(Radio, StationClickWithNoRowOpensNothing) {
    // An index of -1 means that no row is selected, so there is no table entry to open and the
    // title must stay as it is.
    form->ListBox1->SetItemIndex(-1);
    const QString title = form->SongName->Caption();
    form->ListBox1Click(form.get());
    EXPECT_TRUE(Commands().empty());
    EXPECT_EQ(form->SongName->Caption(), title);
}

TEST_F(Radio, TypingOpensEveryPrefixAndShowsTheStreamInformation) {
    form->Edit1->SetText("");
    // Clearing the example text is a change too, so whatever it sent is dropped before the typing
    // starts.
    Commands();
    QTest::keyClicks(form->Edit1->Line(), "http://a");
    const std::vector<std::string> expected = {"input_open h",       "input_open ht",      "input_open htt",
                                               "input_open http",    "input_open http:",   "input_open http:/",
                                               "input_open http://", "input_open http://a"};
    EXPECT_EQ(Commands(), expected);
    // Typing an address swaps the station list for the stream information list.
    EXPECT_FALSE(form->ListBox1->Visible());
    EXPECT_FALSE(form->Panel2->Visible());
    EXPECT_TRUE(form->TextListBox1->Visible());
    EXPECT_EQ(form->TextListBox1->pos(), QPoint(12, 132));
    // A paste is one change, so one open.
    form->Edit1->SetText("http://127.0.0.1:8000/live");
    EXPECT_EQ(Commands(), std::vector<std::string>{"input_open http://127.0.0.1:8000/live"});
}

TEST_F(Radio, DialogListsItsTenAddressesAndActsOnTheMainWindow) {
    TComboBox* combo = UrlStream->ComboBox1;
    ASSERT_EQ(combo->Count(), 10);
    // The dialog's rows are not simply the first ten stations: row 8 holds station 15.
    const int rows[] = {0, 1, 2, 3, 4, 5, 6, 7, 15, 9};
    for (int i = 0; i < 10; ++i) EXPECT_EQ(combo->Item(i), RadioStations[rows[i]].Address);
    EXPECT_EQ(combo->Text(), "Enter here the url of radio. example:" + RadioStations[17].Address);
    EXPECT_EQ(UrlStream->Caption(), "UrlStream");
    EXPECT_EQ(UrlStream->size(), QSize(303, 40));

    combo->Combo()->setCurrentIndex(4);
    // QComboBox emits activated only for a user's choice, not for setCurrentIndex, so the test
    // emits it by hand.
    emit combo->Combo()->activated(4);
    // The change of index and the activation may each cause an open, so only the last one is held
    // to the chosen address.
    const auto opened = CommandsMatching("input_open");
    ASSERT_FALSE(opened.empty());
    EXPECT_EQ(opened.back(), "input_open " + RadioStations[4].Address.toStdString());
    EXPECT_FALSE(form->ListBox1->Visible());
    EXPECT_TRUE(form->TextListBox1->Visible());
}

TEST_F(Radio, DialogHasOnlyTheCloseBoxAndEscapeClosesIt) {
    const Qt::WindowFlags flags = UrlStream->windowFlags();
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    // Equal minimum and maximum sizes mean that the dialog cannot be resized.
    EXPECT_EQ(UrlStream->minimumSize(), UrlStream->maximumSize());

    // Escape from the address list, as typed while the dialog is up.
    bool pressed = false;
    // Queued before UrlClick, which does not return while the dialog is up; the timer fires from
    // the event loop that runs meanwhile.
    QTimer::singleShot(0, UrlStream, [&] {
        ASSERT_TRUE(UrlStream->isVisible());
        QTest::keyClick(UrlStream->ComboBox1->Combo()->lineEdit(), Qt::Key_Escape);
        pressed = true;
    });
    // Only so that a dialog Escape leaves open does not hang the test.
    bool stillOpen = false;
    // UrlStream is the timer's context object, so destroying the dialog in TearDown cancels it.
    // Otherwise it could fire after the test has returned and write to a local that is gone.
    QTimer::singleShot(5000, UrlStream, [&] {
        stillOpen = UrlStream->isVisible();
        UrlStream->hide();
    });
    form->UrlClick(form.get());
    // A failed ASSERT inside the lambda leaves only the lambda, so this shows that the key was
    // really sent.
    EXPECT_TRUE(pressed);
    EXPECT_FALSE(stillOpen) << "Escape left the dialog open";
    // It keeps its text for the next time.
    EXPECT_EQ(UrlStream->ComboBox1->Text(), "Enter here the url of radio. example:" + RadioStations[17].Address);
}

TEST_F(Radio, StreamLineGoesToTheTitleOnlyForTheFirstElevenStations) {
    ShowProperties({{"Station", "One"}, {"Title", "Artist - Song"}});
    // The limit lies between index 10, the eleventh station, and index 11. With no station
    // selected, -1, nothing is copied either.
    const std::pair<int, bool> cases[] = {{3, true}, {10, true}, {11, false}, {12, false}, {-1, false}};
    for (const auto& [station, copies] : cases) {
        SCOPED_TRACE(station);
        // A known caption, so that a click that copies nothing can be told from one that does.
        form->SongName->SetCaption("before");
        form->ListBox1->SetItemIndex(station);
        // Row 1 is the Title entry, the second of the two properties shown above.
        form->TextListBox1->SetItemIndex(1);
        form->TextListBox1Click(form.get());
        EXPECT_EQ(form->SongName->Caption(), copies ? "Title: Artist - Song" : "before");
    }
}

// Once a station's sound has run out the status line and the tray hint say
// it is waited for, beside the underflow that the progress line and the
// indicator show, until sound comes back; what is not a playing station
// keeps its status line.
TEST_F(Radio, TheStatusLineSaysAStationWhoseSoundRanOutIsWaitedFor) {
    enum Step { Connecting, Opened, Playing, Paused, Underflow, Recovered };
    struct Case {
        const char* what;
        std::vector<Step> steps;
        QString status;
        QString tray;
    };
    // Connecting is what marks the input as a station: the file's case leaves it out, and the same
    // underflow then keeps "Corvanel Playing...". In the paused case the pause replaces the
    // waiting text, and the recovery after it must not bring the playing text back.
    const Case cases[] = {
        {"the station's sound runs out",
         {Connecting, Opened, Playing, Underflow},
         "Waiting for the station...",
         "Waiting for the station"},
        {"and comes back",
         {Connecting, Opened, Playing, Underflow, Recovered},
         "Corvanel Playing...",
         "Corvanel Playing"},
        {"paused while waited for",
         {Connecting, Opened, Playing, Underflow, Paused, Recovered},
         "Corvanel Paused",
         "Corvanel Paused"},
        {"a file that reports an underflow", {Opened, Playing, Underflow}, "Corvanel Playing...", "Corvanel Playing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        form->ListBox1->SetItemIndex(3);
        form->ListBox1Click(form->ListBox1);
        for (Step step : c.steps) {
            xa_message m{};
            switch (step) {
            case Connecting:
            case Underflow:
            case Recovered:
                m.type = XA_MSG_PROGRESS;
                // The second field tells the steps apart: 16 for Connecting, 19 for Underflow, 20
                // for Recovered.
                m.u.progress = {0, uint8_t(step == Connecting ? 16 : step == Underflow ? 19 : 20), 0, ""};
                Inject(m);
                break;
            case Opened: InjectInputState(XA_INPUT_OPEN); break;
            case Playing: InjectPlayerState(XA_PLAYER_PLAYING); break;
            case Paused: InjectPlayerState(XA_PLAYER_PAUSED); break;
            }
        }
        EXPECT_EQ(form->Label9->Caption(), c.status);
        EXPECT_EQ(form->RxTrayIcon1->Hint(), c.tray);
        // The progress line and the indicator are the underflow's own.
        const bool recovered = c.steps.back() == Recovered;
        // Every case has an Underflow step, so its last step alone decides which text and picture
        // remain, even for the file and the paused station.
        EXPECT_EQ(form->Label1->Caption(), recovered ? "Buffer Ok" : "Buffer underflow !");
        EXPECT_EQ(form->Image32->Picture().Bitmap(), (recovered ? form->Image36 : form->Image37)->Picture().Bitmap());
        // Ends this case's input, so that the next case does not begin with it still open.
        InjectInputState(XA_INPUT_CLOSED);
    }
}
