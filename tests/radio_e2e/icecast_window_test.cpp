// The real window plays a real icecast2 station: opened through the
// address field and through the stream-address dialog, it shows the
// station's progress, parameters and properties, and a title changed at
// the server while it plays.
#include <algorithm>

#include "icecast_station.h"
#include "radio_window.h"

namespace radio_e2e {
namespace {

class IcecastWindow : public RadioWindowTest {
protected:
    static void SetUpTestSuite() {
        if (!IcecastStation::Installed()) return;
        station = new IcecastStation;
        startError = station->Start();
    }
    static void TearDownTestSuite() {
        delete station;
        station = nullptr;
    }
    void SetUp() override {
        if (!IcecastStation::Installed()) {
            GTEST_SKIP() << "icecast2 or ffmpeg is not installed (tools/deps lists both)";
        }
        ASSERT_TRUE(startError.empty()) << startError;
        RadioWindowTest::SetUp();
        StartWindow();
        // As a station chosen from the list leaves it: the progress text
        // shows, and only "Buffer full" brings the parameters back.
        form->StreamParametersText->Hide();
        form->Label1->Show();
    }

    // What every way of opening the station must lead to.
    void ExpectStationPlays(const std::string& title) {
        ASSERT_TRUE(WaitUntil([&] { return form->Label9->Caption() == "Corvanel Playing..."; }))
            << form->Label9->Caption().toStdString();
        ASSERT_TRUE(WaitUntil([&] {
            const std::vector<int> codes = Codes();
            return std::find(codes.begin(), codes.end(), 22) != codes.end();
        })) << ::testing::PrintToString(Codes());

        // Connecting shows the arrow, each first report comes in its order,
        // and "Buffer full" brings the play sign.
        ASSERT_FALSE(steps.empty());
        EXPECT_EQ(steps.front().code, 16);
        EXPECT_EQ(steps.front().label1, "Connecting...");
        EXPECT_EQ(steps.front().indicator, "Image38");
        const std::vector<int> codes = Codes();
        std::vector<size_t> firsts;
        for (const int code : {16, 17, 18, 21, 22}) {
            firsts.push_back(size_t(std::find(codes.begin(), codes.end(), code) - codes.begin()));
        }
        EXPECT_TRUE(std::is_sorted(firsts.begin(), firsts.end()) && firsts.back() < codes.size())
            << ::testing::PrintToString(codes);
        const ProgressStep& fullStep = steps[firsts.back()];
        EXPECT_EQ(fullStep.label1, "Buffer full");
        EXPECT_EQ(fullStep.indicator, "Image33");
        EXPECT_TRUE(fullStep.parametersShown);
        for (size_t i = 0; i < firsts.back(); ++i) EXPECT_FALSE(steps[i].parametersShown) << "code " << steps[i].code;
        // The parameters come from the decoding thread, "Buffer full" from
        // the network's: either may be read first.
        EXPECT_TRUE(WaitUntil([&] { return form->StreamParametersText->Caption() == "44100 Hz, 2 Ch, 128 kbps"; }))
            << form->StreamParametersText->Caption().toStdString();

        // A title set at the server while the station plays reaches the
        // list, with the station's name from the response headers.
        ASSERT_TRUE(station->SetTitle(title));
        const QString titleLine = QString::fromStdString("Title: " + title);
        EXPECT_TRUE(WaitUntil([&] { return Listed(titleLine) && Listed("Station: Test Radio"); })) << ListedLines();
        EXPECT_EQ(form->Label9->Caption(), "Corvanel Playing...");
        EXPECT_TRUE(boxes.isEmpty()) << boxes.join("; ").toStdString();
    }

    inline static IcecastStation* station = nullptr;
    inline static std::string startError;
};

TEST_F(IcecastWindow, TypedAddressPlaysTheStationWithItsTitle) {
    form->Edit1->SetText(QString::fromStdString(station->StreamUrl()));
    EXPECT_TRUE(form->TextListBox1->Visible());
    EXPECT_FALSE(form->ListBox1->Visible());
    ExpectStationPlays("Typed Artist - First Song");
}

TEST_F(IcecastWindow, AddressChosenInTheDialogPlaysTheStationWithItsTitle) {
    TComboBox* combo = UrlStream->ComboBox1;
    combo->AddItem(QString::fromStdString(station->StreamUrl()));
    const int row = combo->Count() - 1;
    combo->Combo()->setCurrentIndex(row);
    emit combo->Combo()->activated(row);
    EXPECT_TRUE(form->TextListBox1->Visible());
    EXPECT_FALSE(form->ListBox1->Visible());
    ExpectStationPlays("Chosen Artist - Second Song");
}

}  // namespace
}  // namespace radio_e2e
