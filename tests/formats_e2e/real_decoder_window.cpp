/*
 * Runs the main window on the real decoder and returns the sound it produced. StartWindow sets
 * `capture` and FinishCapture reads that file, with PlayFromTheFirstRow called in between while
 * the form exists.
 */
#include "real_decoder_window.h"

#include <QTest>

#include "xaudio/xaudio_player.h"

void RealDecoderWindow::SetUp() {
    FormTest::SetUp();
    if (!QFile::exists(XAUDIO_PATH)) GTEST_SKIP() << "the decoder library is not built: " << XAUDIO_PATH;
}

void RealDecoderWindow::StartWindow() {
    WriteProgramFile("Corvanel.ini", "[Control]\r\nVolM=100\r\nVol=100\r\n[Equalizer]\r\nLide=1\r\n");
    QFile::remove(QFile::decodeName(ProgramPath("Corvanel.pls")));
    capture = ProgramPath("capture.wav");
    QFile::remove(QFile::decodeName(capture));
    TForm1Setup setup;
    setup.XaudioPath = XAUDIO_PATH;
    setup.NoOutputDevice = true;
    setup.CapturePath = capture;
    ShowForm(setup);
    ASSERT_EQ(form->Image39->Tag(), 1);
}

std::vector<int> RealDecoderWindow::PlayFromTheFirstRow(size_t count) {
    // Reported as the inputs open: a short track may end between two looks
    // at the selection.
    std::vector<int> opened;
    const auto handler = form->XaudioPlayer->OnNotifyInputState;
    // Notes the selected row before the program's own handler runs, then passes the event on so
    // that playback carries on as usual.
    form->XaudioPlayer->OnNotifyInputState = [&](TObject* sender, int state) {
        if (state == XA_INPUT_OPEN) opened.push_back(form->ListBox2->ItemIndex());
        handler(sender, state);
    };
    form->ListBox2->SetItemIndex(0);
    form->ListBox2DblClick(form.get());
    QDeadlineTimer deadline(60000);
    while (opened.size() < count && !deadline.hasExpired()) QTest::qWait(5);
    // The wrapper refers to locals of this method, so it must be gone before the method returns.
    form->XaudioPlayer->OnNotifyInputState = handler;
    opened.resize(std::min(opened.size(), count));
    return opened;
}

CapturedSound RealDecoderWindow::FinishCapture() {
    form.reset();
    // The global pointer would otherwise still point at the destroyed form.
    Form1 = nullptr;
    return ReadCapture(QFile::decodeName(capture)).value_or(CapturedSound{});
}
