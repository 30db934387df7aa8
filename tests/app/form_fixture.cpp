/*
 * Runs a TForm1 in a temporary folder, with recorded dialogs in place of real ones and, through
 * StartForm, a fake decoder. SetUp installs the dialogs and clears the fake, and a test then
 * writes any program files before it shows the form, which can read them as it starts. Messages go
 * in through Inject, and the form's commands come back out of the fake's log.
 */
#include "form_fixture.h"

#include <QCoreApplication>
#include <QFile>
#include <csignal>
#include <sys/resource.h>

FileDialogAnswer RecordingDialogs::ExecuteFileDialog(const FileDialogRequest& request) {
    fileRequests.push_back(request);
    // The request is recorded even when no answer is queued; each queued answer serves one dialog.
    if (fileAnswers.empty()) return {};
    FileDialogAnswer a = fileAnswers.front();
    fileAnswers.pop_front();
    return a;
}

int RecordingDialogs::MessageBox(const QString& text, const QString& caption, TMsgDlgType type, unsigned) {
    boxes.push_back({text, caption, type});
    if (whileBoxOpen) {
        // Taken out and cleared before it runs, so a box opened from inside it does not run it
        // again.
        auto run = std::move(whileBoxOpen);
        whileBoxOpen = nullptr;
        run();
    }
    return mrOk;
}

void FormTest::SetUp() {
    ASSERT_TRUE(dir.isValid());
    auto d = std::make_unique<RecordingDialogs>();
    // The service owns the object from the next line on; this plain pointer is good only until
    // TearDown replaces the service.
    dialogs = d.get();
    SetDialogService(std::move(d));
    fake_xa_reset();
}

void FormTest::TearDown() {
    // The form goes first, so a dialog it raises while being destroyed still meets the recorder.
    form.reset();
    SetDialogService(nullptr);
}

QByteArray FormTest::ProgramPath(const char* name) const { return QFile::encodeName(dir.path()) + "/" + name; }

void FormTest::StartForm() {
    TForm1Setup setup;
    setup.XaudioPath = FAKE_XAUDIO_PATH;
    ShowForm(setup);
    Deliver();
}

void FormTest::ShowForm(TForm1Setup setup) {
    setup.ProgramFile = ProgramPath("corvanel");
    if (setup.TrackCacheDir.isEmpty()) setup.TrackCacheDir = ProgramPath("cache");
    form = std::make_unique<TForm1>(setup);
    Form1 = form.get();
    form->show();
}

void FormTest::CloseForm() {
    form->close();
    form.reset();
    Form1 = nullptr;
}

void FormTest::WriteProgramFile(const char* name, const QByteArray& content) {
    QFile f(QFile::decodeName(ProgramPath(name)));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(content);
}

QByteArray FormTest::ReadProgramFile(const char* name) const {
    QFile f(QFile::decodeName(ProgramPath(name)));
    // Tells a file that was never written from an empty one.
    if (!f.open(QIODevice::ReadOnly)) return "<missing>";
    return f.readAll();
}

void FormTest::Deliver() {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

void FormTest::Inject(const xa_message& m) {
    ASSERT_EQ(fake_xa_inject(&m), XA_OK);
    Deliver();
}

void FormTest::InjectInputState(int state) {
    xa_message m{};
    m.type = XA_MSG_INPUT_STATE;
    m.u.state = state;
    Inject(m);
}

void FormTest::InjectPlayerState(int state) {
    xa_message m{};
    m.type = XA_MSG_PLAYER_STATE;
    m.u.state = state;
    Inject(m);
}

std::vector<std::string> FormTest::CommandsMatching(const std::string& prefix) {
    std::vector<std::string> out;
    // Taking the lines empties the log, so commands that do not match are lost to later calls too.
    for (const std::string& c : fake_xa_take_log_lines())
        if (c.rfind(prefix, 0) == 0) out.push_back(c);
    return out;
}

FileSizeLimit::FileSizeLimit(unsigned long bytes) {
    rlimit limit{};
    ::getrlimit(RLIMIT_FSIZE, &limit);
    savedCurrent_ = limit.rlim_cur;
    savedMax_ = limit.rlim_max;
    // A write over the limit then fails instead of ending the process.
    savedSignal_ = std::signal(SIGXFSZ, SIG_IGN);
    // Only the current limit is lowered. The maximum stays, so the destructor can raise it again
    // without special rights.
    limit.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &limit);
}

FileSizeLimit::~FileSizeLimit() {
    const rlimit limit{savedCurrent_, savedMax_};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    // Put back after the limit, so no write meets the low limit with the old signal action in
    // force.
    std::signal(SIGXFSZ, savedSignal_);
}
