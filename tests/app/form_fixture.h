#pragma once
// A main window in a temporary program folder, talking to the fake decoder,
// with every box and file dialog answered by the test.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/unit1.h"
#include "fake_xaudio.h"

// Readable failure messages for Qt strings.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

struct ShownBox {
    QString text;
    QString caption;
    TMsgDlgType type;
};

class RecordingDialogs : public TDialogService {
public:
    FileDialogAnswer ExecuteFileDialog(const FileDialogRequest& request) override;
    int MessageBox(const QString& text, const QString& caption, TMsgDlgType type, unsigned buttons) override;

    std::vector<ShownBox> boxes;
    std::vector<FileDialogRequest> fileRequests;
    std::deque<FileDialogAnswer> fileAnswers;  // cancelled when empty
    // Runs while a box is "open", as the events a modal loop delivers would.
    std::function<void()> whileBoxOpen;
};

// While it lives, writes past `bytes` into any file fail (EFBIG), also for
// root, as on a full disk.
class FileSizeLimit {
public:
    explicit FileSizeLimit(unsigned long bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    unsigned long savedCurrent_ = 0;
    unsigned long savedMax_ = 0;
    void (*savedSignal_)(int) = nullptr;
};

class FormTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Creates the window (running its start-up) in the program folder with
    // the fake decoder, shows it and delivers what start-up posted.
    void StartForm();
    // Creates the window in the program folder with this setup (the program
    // file filled in) and shows it; nothing is delivered yet.
    void ShowForm(TForm1Setup setup);
    // Closes and destroys it the way the program does at exit.
    void CloseForm();
    void WriteProgramFile(const char* name, const QByteArray& content);
    QByteArray ReadProgramFile(const char* name) const;
    QByteArray ProgramPath(const char* name) const;

    // Delivers what the component has posted.
    static void Deliver();
    static void InjectInputState(int state);
    static void InjectPlayerState(int state);
    static void Inject(const xa_message& m);
    static std::vector<std::string> Commands() { return fake_xa_take_log_lines(); }
    // The commands sent since the last call, without the start-up's own.
    static std::vector<std::string> CommandsMatching(const std::string& prefix);

    QTemporaryDir dir;
    RecordingDialogs* dialogs = nullptr;
    std::unique_ptr<TForm1> form;
};
