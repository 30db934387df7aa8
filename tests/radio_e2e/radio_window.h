#pragma once
// The real main window offscreen, with the real decoder library, in a
// temporary program folder, plus its stream-address dialog. Every
// progress report and player state is recorded together with what the
// window showed right after handling it, so that short-lived states are
// seen too; waits poll the event loop up to a generous limit.
#include <gtest/gtest.h>

#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <chrono>
#include <functional>
#include <memory>
#include <vector>

#include "app/unit1.h"
#include "radio/unit2.h"

// Readable failure messages for Qt strings.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace radio_e2e {

struct ProgressStep {
    int code;
    QString label1;        // the text of Label1 after the report
    QString indicator;     // the stock picture Image32 showed after it, e.g. "Image38"
    bool parametersShown;  // whether StreamParametersText was visible after it
    QString status;        // the status line Label9 after it
    std::chrono::steady_clock::time_point at;
};

// A time code the window was told, and when.
struct TimecodeStep {
    double seconds;
    std::chrono::steady_clock::time_point at;
};

class RadioWindowTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Creates the window (running its start-up); a playlist and a settings
    // file, if wanted, are written first.
    void StartWindow(const QByteArray& playlist = {}, const QByteArray& settings = {});
    // Closes and destroys the window the way the program does at exit.
    void CloseWindow();
    QByteArray ProgramPath(const char* name) const;

    // Runs the event loop until done() holds or `seconds` have passed.
    static bool WaitUntil(const std::function<bool()>& done, int seconds = 30);
    bool Listed(const QString& line) const;
    // The lines of the stream information list, for failure messages.
    std::string ListedLines() const;
    std::vector<int> Codes() const;
    // Which of Image33..Image38 the indicator shows, or "other".
    QString Indicator() const;

    QTemporaryDir dir;
    QByteArray capturePath;  // when set before StartWindow: what leaves the sound chain, as WAV
    std::unique_ptr<TForm1> form;
    std::unique_ptr<TUrlStream> urlStream;
    std::vector<ProgressStep> steps;
    std::vector<int> playerStates;
    std::vector<TimecodeStep> timecodes;
    QStringList boxes;  // the texts of message boxes the window showed, but
                        // the meter's note that this machine has no sound card
};

}  // namespace radio_e2e
