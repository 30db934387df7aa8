#pragma once
// The window with its MPRIS object on the private bus, against the fake
// decoder: a playlist of three rows, the first one opened by start-up.
#include <QDBusObjectPath>

#include "bus_client.h"
#include "form_fixture.h"
#include "app/desktop_remote.h"
#include "mpris/mpris_service.h"
#include "xaudio/xaudio_player.h"

inline void PrintTo(const QVariantMap& map, std::ostream* os) {
    for (auto it = map.begin(); it != map.end(); ++it)
        *os << it.key().toStdString() << "=" << it.value().toString().toStdString() << "|"
            << it.value().toStringList().join(",").toStdString() << "; ";
}

class MprisTest : public FormTest {
protected:
    void SetUp() override {
        FormTest::SetUp();
        WriteProgramFile("Corvanel.pls", ProgramPath("one.mp3") + "\r\n" + ProgramPath("two.mp3") + "\r\n" +
                                             ProgramPath("Three Song.wav") + "\r\n");
        StartForm();
        service = ServeDesktopRemote(*form);
        ASSERT_EQ(service->BusName(), kMprisName);
        client = std::make_unique<BusClient>();
    }
    void TearDown() override {
        client.reset();
        FormTest::TearDown();
    }

    // The decoder reports an input open with these properties and length.
    void ReportOpen(const std::vector<std::pair<const char*, const char*>>& properties, uint32_t seconds) {
        InjectInputState(0);
        if (seconds > 0) {
            xa_message d{};
            d.type = XA_MSG_STREAM_DURATION;
            d.u.duration = seconds;
            Inject(d);
        }
        std::vector<xa_property> items;
        for (auto [name, text] : properties) items.push_back({name, XA_PROPERTY_TEXT, text});
        if (!items.empty()) {
            xa_message p{};
            p.type = XA_MSG_STREAM_PROPERTIES;
            p.u.properties.count = uint32_t(items.size());
            p.u.properties.items = items.data();
            Inject(p);
        }
    }
    static void ReportTimecode(int h, int m, int s, int hundredths) {
        xa_message t{};
        t.type = XA_MSG_INPUT_TIMECODE;
        t.u.timecode = {uint8_t(h), uint8_t(m), uint8_t(s), uint8_t(hundredths)};
        Inject(t);
    }
    // Waits until the client has seen a change of this property.
    QVariant AwaitChange(const QString& property) {
        QVariant seen;
        BusClient::WaitFor([&] {
            for (const ChangedProperties& c : client->changes)
                if (c.interface == kPlayer && c.changed.contains(property)) seen = c.changed[property];
            return seen.isValid();
        });
        return seen;
    }

    MprisService* service = nullptr;
    std::unique_ptr<BusClient> client;
};

// The window with the real decoder, its MPRIS object on the private bus and
// a client of it; with a capture path, what the sound chain gives out is
// written there too.
class RealDecoderOnTheBus : public FormTest {
protected:
    void ShowServed(const QByteArray& capturePath = {}) {
        TForm1Setup setup;
        setup.XaudioPath = XAUDIO_PATH;
        setup.CapturePath = capturePath;
        ShowForm(setup);
        service = ServeDesktopRemote(*form);
        ASSERT_EQ(service->BusName(), kMprisName);
        client = std::make_unique<BusClient>();
    }
    void TearDown() override {
        client.reset();
        FormTest::TearDown();
    }

    MprisService* service = nullptr;
    std::unique_ptr<BusClient> client;
};
