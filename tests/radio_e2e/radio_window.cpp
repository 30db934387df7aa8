/*
 * Runs the program's main window inside a gtest fixture and records what it reports, so that tests
 * can wait for a state and look back at short-lived ones. StartWindow writes the wanted files,
 * builds the form and its stream dialog, and puts a recording wrapper around three of the player's
 * callbacks. WaitUntil then keeps the event loop running while the helpers read the live form.
 * CloseWindow undoes StartWindow, and the recorded lists stay readable after it.
 */
#include "radio_window.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTest>

#include "widgets/dialogs.h"
#include "xaudio/xaudio_player.h"

namespace radio_e2e {
namespace {

// Message boxes are recorded instead of blocking the test.
class RecordingDialogs : public TDialogService {
public:
    explicit RecordingDialogs(QStringList* boxes) : boxes_(boxes) {}
    FileDialogAnswer ExecuteFileDialog(const FileDialogRequest&) override { return {}; }
    // Answering mrOk at once lets the calling code go on as if the user had pressed OK.
    int MessageBox(const QString& text, const QString&, TMsgDlgType, unsigned) override {
        if (text != "No Wave Devices to open") boxes_->push_back(text);
        return mrOk;
    }

private:
    // Not owned: it points at the fixture's list, which still exists when TearDown uninstalls this
    // service.
    QStringList* boxes_;
};

}  // namespace

void RadioWindowTest::SetUp() {
    ASSERT_TRUE(dir.isValid());
    SetDialogService(std::make_unique<RecordingDialogs>(&boxes));
}

void RadioWindowTest::TearDown() {
    // The window goes first, so a message box it shows while closing is still recorded.
    CloseWindow();
    SetDialogService(nullptr);
}

void RadioWindowTest::CloseWindow() {
    // The dialog was constructed with the form as its argument, so it is destroyed before the
    // form.
    urlStream.reset();
    UrlStream = nullptr;
    // A test may close the window itself to read the capture file, and TearDown then comes here
    // again with form already null.
    if (form) form->close();
    form.reset();
    Form1 = nullptr;
}

// An empty name gives the folder with a trailing slash.
QByteArray RadioWindowTest::ProgramPath(const char* name) const { return QFile::encodeName(dir.path()) + "/" + name; }

void RadioWindowTest::StartWindow(const QByteArray& playlist, const QByteArray& settings) {
    const std::pair<const char*, const QByteArray*> files[] = {{"Corvanel.pls", &playlist},
                                                               {"Corvanel.ini", &settings}};
    for (const auto& [name, content] : files) {
        // Empty content means that no file is written, not that an empty one is.
        if (content->isEmpty()) continue;
        QFile file(QFile::decodeName(ProgramPath(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(*content);
    }
    TForm1Setup setup;
    setup.ProgramFile = ProgramPath("corvanel");
    setup.XaudioPath = XAUDIO_PATH;
    setup.CapturePath = capturePath;
    form = std::make_unique<TForm1>(setup);
    Form1 = form.get();
    urlStream = std::make_unique<TUrlStream>(form.get());
    UrlStream = urlStream.get();
    TXaudioPlayer* player = form->XaudioPlayer;
    // The handler the form installed is kept and called first. In the other order each step would
    // hold the captions from before its report. Reports made during construction are not recorded.
    auto progress = player->OnNotifyProgress;
    player->OnNotifyProgress = [this, progress](TObject* sender, uint8_t source, uint8_t code, int16_t value,
                                                const QString& message) {
        progress(sender, source, code, value, message);
        steps.push_back({code, form->Label1->Caption(), Indicator(), form->StreamParametersText->Visible(),
                         form->Label9->Caption(), std::chrono::steady_clock::now()});
    };
    auto timecode = player->OnNotifyInputTimecode;
    player->OnNotifyInputTimecode = [this, timecode](TObject* sender, uint8_t hours, uint8_t minutes, uint8_t seconds,
                                                     uint8_t fractions) {
        timecode(sender, hours, minutes, seconds, fractions);
        // Fractions count as hundredths: 0 h, 1 min, 2 s and 50 give 62.5.
        timecodes.push_back(
            {hours * 3600.0 + minutes * 60.0 + seconds + fractions / 100.0, std::chrono::steady_clock::now()});
    };
    auto state = player->OnNotifyPlayerState;
    player->OnNotifyPlayerState = [this, state](TObject* sender, int value) {
        state(sender, value);
        playerStates.push_back(value);
    };
    form->show();
}

bool RadioWindowTest::WaitUntil(const std::function<bool()>& done, int seconds) {
    QElapsedTimer clock;
    clock.start();
    // The condition is tested before any waiting, so one that already holds returns at once
    // without running the event loop. It is called about every 20 ms, so it may also collect
    // observations.
    while (!done()) {
        if (clock.elapsed() > seconds * 1000) return false;
        QTest::qWait(20);
    }
    return true;
}

bool RadioWindowTest::Listed(const QString& line) const {
    const TListBoxModel& items = form->TextListBox1->Items();
    for (int i = 0; i < items.Count(); ++i) {
        if (items.Text(i) == line) return true;
    }
    return false;
}

std::string RadioWindowTest::ListedLines() const {
    const TListBoxModel& items = form->TextListBox1->Items();
    QStringList lines;
    for (int i = 0; i < items.Count(); ++i) lines << items.Text(i);
    return lines.join(" | ").toStdString();
}

std::vector<int> RadioWindowTest::Codes() const {
    std::vector<int> codes;
    for (const ProgressStep& s : steps) codes.push_back(s.code);
    return codes;
}

QString RadioWindowTest::Indicator() const {
    const std::pair<const char*, TImage*> stock[] = {{"Image33", form->Image33}, {"Image34", form->Image34},
                                                     {"Image35", form->Image35}, {"Image36", form->Image36},
                                                     {"Image37", form->Image37}, {"Image38", form->Image38}};
    for (const auto& [name, image] : stock) {
        // QImage compares contents, so the first stock picture with equal pixels gives the name.
        if (form->Image32->Picture().Bitmap() == image->Picture().Bitmap()) return name;
    }
    return "other";
}

}  // namespace radio_e2e
