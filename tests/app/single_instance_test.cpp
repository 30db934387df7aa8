// The single-instance service on a private session bus of the test's own:
// the name is claimed once, a hand-over opens and raises, and what comes
// before the window exists waits for it.
#include <QDBusConnection>
#include <QCoreApplication>
#include <atomic>
#include <cstdio>
#include <thread>
#include <signal.h>

#include "form_fixture.h"
#include "command_line/open_arguments.h"
#include "single_instance/single_instance.h"

namespace {

class PrivateBus : public FormTest {
protected:
    static void SetUpTestSuite() {
        FILE* out = ::popen("dbus-daemon --session --fork --print-address=1 --print-pid=1", "r");
        ASSERT_NE(out, nullptr);
        char address[512] = {}, pid[32] = {};
        const bool read = std::fgets(address, sizeof address, out) && std::fgets(pid, sizeof pid, out);
        ::pclose(out);
        ASSERT_TRUE(read) << "dbus-daemon did not start";
        busPid = std::atoi(pid);
        qputenv("DBUS_SESSION_BUS_ADDRESS", QByteArray(address).trimmed());
    }
    static void TearDownTestSuite() {
        if (busPid > 0) ::kill(busPid, SIGTERM);
    }
    void SetUp() override {
        FormTest::SetUp();
        ASSERT_TRUE(QDBusConnection::sessionBus().isConnected());
    }
    // A name of this test's own, so the cases do not meet.
    QString Name() const {
        return QStringLiteral("org.corvanel.Player.Test_") +
               QString::fromLatin1(::testing::UnitTest::GetInstance()->current_test_info()->name());
    }
    // A second start's hand-over, made from a thread of its own while this
    // thread's event loop serves the bus, as the owner's would.
    bool HandOverFromAnotherStart(const std::vector<QByteArray>& items, std::vector<QByteArray>* lines,
                                  QString* error) {
        std::atomic<bool> done = false;
        bool answered = false;
        std::thread start([&] {
            answered = HandOver(Name(), items, lines, error);
            done = true;
        });
        while (!done) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        start.join();
        return answered;
    }
    // As the program serves it: the window's own opening and raising.
    void Serve(TInstanceService& service) {
        service.Serve([this](const std::vector<QByteArray>& items) { return OpenArguments(*form, items); },
                      [this] { form->ComeToFront(); });
    }

    inline static int busPid = 0;
};

}  // namespace

TEST_F(PrivateBus, ANameOwnedElsewhereIsTakenAndLeavesThePathFree) {
    // Another process's player: a connection of its own holding the name.
    QDBusConnection other = QDBusConnection::connectToBus(qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS"), "other");
    ASSERT_TRUE(other.isConnected());
    ASSERT_TRUE(other.registerService(Name()));
    {
        TInstanceService second(Name());
        EXPECT_EQ(second.Claim(), TInstanceService::TClaim::TakenByAnother);
    }
    // The losing start gave its object path back: another location's name
    // can still be served from this connection.
    TInstanceService elsewhere(Name() + "_elsewhere");
    EXPECT_EQ(elsewhere.Claim(), TInstanceService::TClaim::Owned);
    other.unregisterService(Name());
    QDBusConnection::disconnectFromBus("other");
}

TEST_F(PrivateBus, AHandOverOpensItsItemsAndRaisesTheWindow) {
    StartForm();
    TInstanceService service(Name());
    ASSERT_EQ(service.Claim(), TInstanceService::TClaim::Owned);
    Serve(service);
    // Minimised into the tray.
    form->hide();
    Commands();
    std::vector<QByteArray> lines;
    QString error;
    ASSERT_TRUE(HandOverFromAnotherStart({"/m/a.mp3", "/m/\xe9t\xe9.wav", "/m/x.txt"}, &lines, &error))
        << error.toStdString();
    EXPECT_EQ(form->TrackPaths.Paths(), (std::vector<QByteArray>{"/m/a.mp3", "/m/\xe9t\xe9.wav"}));
    EXPECT_EQ(CommandsMatching("input_open"), std::vector<std::string>{"input_open /m/a.mp3"});
    EXPECT_EQ(lines, std::vector<QByteArray>{"not an audio file the player takes: /m/x.txt"});
    EXPECT_TRUE(form->isVisible());
    // No items: only to the front.
    form->hide();
    lines.clear();
    ASSERT_TRUE(HandOverFromAnotherStart({}, &lines, &error)) << error.toStdString();
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(lines.empty());
    EXPECT_EQ(form->TrackPaths.Count(), 2);
    EXPECT_TRUE(CommandsMatching("input_open").empty());
}

TEST_F(PrivateBus, WhatComesBeforeTheWindowWaitsForIt) {
    TInstanceService service(Name());
    ASSERT_EQ(service.Claim(), TInstanceService::TClaim::Owned);
    std::vector<QByteArray> lines;
    QString error;
    ASSERT_TRUE(HandOverFromAnotherStart({"/m/early.mp3"}, &lines, &error)) << error.toStdString();
    EXPECT_TRUE(lines.empty());
    StartForm();
    form->hide();
    Commands();
    EXPECT_EQ(form->TrackPaths.Count(), 0);
    Serve(service);
    EXPECT_EQ(form->TrackPaths.Paths(), std::vector<QByteArray>{"/m/early.mp3"});
    EXPECT_EQ(CommandsMatching("input_open"), std::vector<std::string>{"input_open /m/early.mp3"});
    EXPECT_TRUE(form->isVisible());
}

TEST_F(PrivateBus, NoOwnerMeansNoHandOver) {
    std::vector<QByteArray> lines;
    QString error;
    EXPECT_FALSE(HandOverFromAnotherStart({"/m/a.mp3"}, &lines, &error));
    EXPECT_FALSE(error.isEmpty());
}

// The bus is a way in of its own: whoever calls Open, the running player
// runs its names through the same rule as its own command line.
TEST_F(PrivateBus, WhatAHandOverGivesGoesThroughTheIntakeRule) {
    WriteProgramFile("Corvanel.pls", "/m/saved.mp3\r\n");
    StartForm();
    TInstanceService service(Name());
    ASSERT_EQ(service.Claim(), TInstanceService::TClaim::Owned);
    Serve(service);
    Commands();
    std::vector<QByteArray> lines;
    QString error;
    ASSERT_TRUE(HandOverFromAnotherStart(
        {"/m/t5.mp3\n/etc/evil.mp3", "relative.mp3", "ftp://h/a.mp3", "file:///m/caf%E9.mp3", "javascript:alert(1)"},
        &lines, &error))
        << error.toStdString();
    EXPECT_EQ(form->TrackPaths.Paths(), (std::vector<QByteArray>{"/m/saved.mp3", "/m/caf\xe9.mp3"}));
    EXPECT_EQ(lines,
              (std::vector<QByteArray>{
                  "not a name a file can have: /m/t5.mp3\n/etc/evil.mp3", "not an absolute path: relative.mp3",
                  "not a local file or a stream address: ftp://h/a.mp3", "not an absolute path: javascript:alert(1)"}));
    EXPECT_EQ(form->Label9->Caption(), "4 names skipped");
    EXPECT_EQ(CommandsMatching("input_open"), std::vector<std::string>{"input_open /m/caf\xe9.mp3"});
    CloseForm();
    EXPECT_EQ(ReadProgramFile("Corvanel.pls"), QByteArray("/m/saved.mp3\r\n/m/caf\xe9.mp3\r\n"));
}
