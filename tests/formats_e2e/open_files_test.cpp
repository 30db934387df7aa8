// Open Files through Qt's own dialog, names typed into its name field, and
// the chosen files heard one after the other with continuous play.
#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <unistd.h>

#include "format_media.h"
#include "real_decoder_window.h"
#include "widgets/dialogs.h"
#include "widgets/file_dialogs.h"

namespace {

class OpenFiles : public RealDecoderWindow {
protected:
    void SetUp() override {
        RealDecoderWindow::SetUp();
        if (IsSkipped()) return;
        before = CurrentDir();
        ASSERT_EQ(::chdir(QFile::encodeName(dir.path()).constData()), 0);
    }
    void TearDown() override {
        RealDecoderWindow::TearDown();
        if (!before.isEmpty()) {
            EXPECT_EQ(::chdir(before.constData()), 0);
        }
    }

    // Runs Open Files with Qt's own dialog, in which `names` are typed into
    // the name field and Enter is pressed; every other box is answered by
    // the test as before.
    void OpenFilesTyping(const QString& names) {
        SetDialogService(nullptr);
        TypeIntoTheDialog(names);
        form->OpenClick(form.get());
        auto answering = std::make_unique<RecordingDialogs>();
        dialogs = answering.get();
        SetDialogService(std::move(answering));
    }
    static void TypeIntoTheDialog(const QString& names) {
        QTimer::singleShot(0, [names] {
            QFileDialog* dialog = nullptr;
            QDeadlineTimer deadline(60000);
            while (!dialog && !deadline.hasExpired()) {
                dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
                if (!dialog) QTest::qWait(10);
            }
            ASSERT_NE(dialog, nullptr) << "no file dialog came up";
            auto* field = dialog->findChild<QLineEdit*>("fileNameEdit");
            ASSERT_NE(field, nullptr);
            field->setText(names);
            QTest::keyClick(field, Qt::Key_Return);
            // The dialog stays open when it refuses a name; close it so
            // the test ends.
            if (dialog->isVisible()) dialog->reject();
        });
    }

    QByteArray before;
};

}  // namespace

TEST_F(OpenFiles, TypedNamesOfEachFormatBecomeRowsAndPlayInTurn) {
    const struct {
        const char* name;
        const char* kind;
        int frequency;
    } files[] = {
        {"a.flac", "flac", 500}, {"b.ogg", "ogg", 700},  {"c.opus", "opus", 900},
        {"d.m4a", "m4a", 1100},  {"e.MP3", "mp3", 1300},
    };
    QString typed;
    std::vector<int> frequencies;
    for (const auto& f : files) {
        ASSERT_TRUE(MakeTone(QFile::decodeName(ProgramPath(f.name)), KindNamed(f.kind), f.frequency, 48000, 0.6))
            << f.name;
        typed += QString("\"%1\" ").arg(f.name);
        frequencies.push_back(f.frequency);
    }
    StartWindow();
    OpenFilesTyping(typed.trimmed());
    QStringList rows;
    for (int i = 0; i < form->ListBox2->Count(); ++i) rows << form->TrackPaths.Text(i);
    ASSERT_EQ(rows, (QStringList{"1. a.flac", "2. b.ogg", "3. c.opus", "4. d.m4a", "5. e.MP3"}));
    for (int i = 0; i < 5; ++i) EXPECT_EQ(form->TrackPaths.Path(i), ProgramPath(files[i].name));
    EXPECT_EQ(form->ListBox2->ItemIndex(), 0);

    EXPECT_EQ(PlayFromTheFirstRow(6), (std::vector<int>{0, 1, 2, 3, 4, 0}));
    std::vector<int> heard = TonesHeard(FinishCapture(), frequencies);
    if (heard.size() > 5) heard.resize(5);
    EXPECT_EQ(heard, frequencies);
}
