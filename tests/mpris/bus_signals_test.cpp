// What a monitor of the bus sees the player send while the real decoder
// plays: one PropertiesChanged for each change of track, and a Seeked for
// every jump of the position made in the window.
#include <QDBusConnection>
#include <QDBusMessage>
#include <QProcess>
#include <QTest>
#include <string>

#include "controls/slider.h"
#include "ffmpeg_media.h"
#include "model/player_state.h"
#include "mpris_fixture.h"

namespace {

// dbus-monitor on the private bus, watching the player's object. Marks sent
// from the player's own connection arrive after everything it sent before.
class BusMonitor {
public:
    BusMonitor() {
        process_.start("dbus-monitor", {"--session", "type='signal',path='/org/mpris/MediaPlayer2'",
                                        "type='signal',path='/org/corvanel/TestMark'"});
        started_ = process_.waitForStarted(5000);
    }
    ~BusMonitor() {
        process_.kill();
        process_.waitForFinished(5000);
    }
    bool Started() const { return started_; }
    // The output's length once the monitor has seen a new mark.
    qsizetype Mark() {
        const QString member = QString("Mark%1").arg(++marks_);
        QDBusConnection::sessionBus().send(
            QDBusMessage::createSignal("/org/corvanel/TestMark", "org.corvanel.TestMark", member));
        const QByteArray seen = "member=" + member.toUtf8();
        BusClient::WaitFor([&] {
            output_ += process_.readAllStandardOutput();
            return output_.contains(seen);
        });
        return output_.indexOf(seen);
    }
    // How many signals of this member the monitor saw between two marks.
    int Count(const char* member, qsizetype from, qsizetype to) const {
        const QByteArray between = output_.mid(from, to - from);
        return int(between.count(QByteArray("member=") + member + "\n"));
    }

private:
    QProcess process_;
    QByteArray output_;
    int marks_ = 0;
    bool started_ = false;
};

class BusSignals : public FormTest {
protected:
    void SetUp() override {
        FormTest::SetUp();
        ASSERT_TRUE(monitor.Started()) << "dbus-monitor is not installed (tools/deps lists dbus)";
        QByteArray list;
        for (int i = 0; i < 2; ++i) {
            const QByteArray path = ProgramPath(QString("tone %1.mp3").arg(i).toUtf8().constData());
            ASSERT_TRUE(test_media::Generate(test_media::Sine(440 * (i + 1), 44100, 20),
                                             {"-ac", "2", "-c:a", "libmp3lame", "-b:a", "128k"}, path.toStdString()));
            list += path + "\r\n";
        }
        WriteProgramFile("Corvanel.pls", list);
        TForm1Setup setup;
        setup.XaudioPath = XAUDIO_PATH;
        ShowForm(setup);
        service = ServeDesktopRemote(*form);
        ASSERT_EQ(service->BusName(), kMprisName);
        client = std::make_unique<BusClient>();
        ASSERT_TRUE(PlaysForAWhile());
    }
    void TearDown() override {
        client.reset();
        FormTest::TearDown();
    }
    // The current track has played half a second: what its start sent has gone out.
    bool PlaysForAWhile() {
        return BusClient::WaitFor(
            [&] {
                return form->State->IsPlaying() && form->State->ElapsedMs() >= 500 && form->State->ElapsedMs() < 19000;
            },
            15000);
    }
    bool TrackChangesTo(int track) {
        return BusClient::WaitFor([&] { return form->State->Track() == track; }, 15000) && PlaysForAWhile();
    }

    BusMonitor monitor;
    MprisService* service = nullptr;
    std::unique_ptr<BusClient> client;
};

TEST_F(BusSignals, EachChangeOfTrackSendsOnePropertiesChanged) {
    struct Case {
        const char* how;
        std::function<void()> change;
        // Done before the change is watched: switching continuous play
        // changes LoopStatus, a signal of its own.
        std::function<void()> prepare = [] {};
    };
    const Case cases[] = {
        {"the Next button", [&] { form->GradBtn4Click(form->GradBtn4); }},
        {"Next over the bus", [&] { client->Call(kPlayer, "Next"); }},
        {"the end of a track with continuous play",
         [&] {
             client->Call(kPlayer, "SetPosition",
                          {QVariant::fromValue(QDBusObjectPath(TrackIdPath(form->State->Track()))),
                           qlonglong(form->State->LengthMs() - 1500) * 1000});
         },
         [&] {
             form->Image39Click(form->Image39);
             client->Barrier();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        c.prepare();
        const int track = form->State->Track();
        const qsizetype before = monitor.Mark();
        client->changes.clear();
        c.change();
        ASSERT_TRUE(TrackChangesTo(track + 1));
        const qsizetype after = monitor.Mark();
        EXPECT_EQ(monitor.Count("PropertiesChanged", before, after), 1);
        client->Barrier();
        for (const ChangedProperties& changed : client->changes) {
            EXPECT_TRUE(changed.changed.contains("Metadata"));
            EXPECT_NE(changed.changed.value("PlaybackStatus").toString(), "Stopped");
            EXPECT_FALSE(changed.changed.value("Metadata").toMap().value("xesam:url").toString().isEmpty());
        }
    }
}

TEST_F(BusSignals, EveryJumpMadeInTheWindowSendsSeeked) {
    const qsizetype before = monitor.Mark();
    client->seeked.clear();
    for (int press = 1; press <= 2; ++press) {
        QTest::keyClick(form.get(), Qt::Key_Right);
        ASSERT_TRUE(BusClient::WaitFor([&] { return int(client->seeked.size()) == press; }, 10000));
    }
    // The seek bar, to the middle of its range.
    form->SeekSlider->SetPosition((form->SeekSlider->Minimum() + form->SeekSlider->Maximum()) / 2);
    form->SeekSlider->OnChange(form->SeekSlider);
    ASSERT_TRUE(BusClient::WaitFor([&] { return client->seeked.size() == 3; }, 10000));
    ASSERT_TRUE(PlaysForAWhile());
    const qsizetype after = monitor.Mark();
    EXPECT_EQ(monitor.Count("Seeked", before, after), 3);
    // Where each landed: 5 s on, 5 s more, then the middle of 20 s.
    ASSERT_EQ(client->seeked.size(), 3U);
    EXPECT_GE(client->seeked[1] - client->seeked[0], 4500000);
    EXPECT_NEAR(double(client->seeked[2]), 10e6, 0.5e6);
}

}  // namespace
