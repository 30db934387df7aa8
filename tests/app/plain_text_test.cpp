// Text from outside (a tag, a file name, a station's answer) is shown as its
// own characters wherever the program shows it: hints, the tray's hint, menu
// items and message boxes. Markup in it draws nothing and loads nothing.
#include <QApplication>
#include <QCursor>
#include <QHelpEvent>
#include <QImage>
#include <QKeySequence>
#include <QLabel>
#include <QMessageBox>
#include <QTextDocument>
#include <QTimer>

#include "form_fixture.h"
#include "widgets/error_report.h"

namespace {

// What came from outside, as a hostile station or file would spell it.
const QString kMarkup[] = {
    "<h1>Your system is infected</h1><a href=\"https://example.invalid\">fix</a>",
    "Not an audio stream (text/<img src=\"file:///dev/zero\">)",
    "Rock & Roll",
    "a &lt; b &amp; c",
    "two  spaces\nsecond line",
    "<b>",
};

// The characters a tip shows: Qt's tooltip takes text that looks like
// markup for rich text (Qt::mightBeRichText) and plain text otherwise.
QString TipShows(const QString& tip) {
    if (!Qt::mightBeRichText(tip)) return tip;
    QTextDocument doc;
    doc.setHtml(tip);
    return doc.toPlainText();
}

class PlainText : public FormTest {};

TEST_F(PlainText, HintsShowTheirCharacters) {
    StartForm();
    for (const QString& text : kMarkup) {
        SCOPED_TRACE(text.toStdString());
        form->SongName->SetHint(text);
        form->SongName->SetShowHint(true);
        EXPECT_EQ(form->SongName->Hint(), text);
        EXPECT_EQ(TipShows(form->SongName->toolTip()), text);
        form->RxTrayIcon1->SetHint(text);
        EXPECT_EQ(form->RxTrayIcon1->Hint(), text);
        EXPECT_EQ(TipShows(form->RxTrayIcon1->Icon().toolTip()), text);
    }
    // No text, no tip.
    form->SongName->SetHint("");
    EXPECT_TRUE(form->SongName->toolTip().isEmpty());
}

TEST_F(PlainText, AnImageNamedInAHintIsNotLoaded) {
    // A picture of 300 × 300 on disk: a tip that loaded it would be as tall.
    QImage picture(300, 300, QImage::Format_RGB32);
    picture.fill(Qt::red);
    const QString file = dir.filePath("picture.png");
    ASSERT_TRUE(picture.save(file));
    StartForm();
    form->SongName->SetHint(QString("Not an audio stream (text/<img src=\"file://%1\">)").arg(file));
    form->SongName->SetShowHint(true);

    const QPoint at = form->SongName->rect().center();
    QHelpEvent help(QEvent::ToolTip, at, form->SongName->mapToGlobal(at));
    QApplication::sendEvent(form->SongName, &help);
    QLabel* tip = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == "qtooltip_label" && w->isVisible()) tip = qobject_cast<QLabel*>(w);
    ASSERT_NE(tip, nullptr);
    EXPECT_LT(tip->sizeHint().height(), 100);
    EXPECT_LT(tip->height(), 100);
}

TEST_F(PlainText, MenuItemsHaveNoAccessKeyFromTheirText) {
    StartForm();
    for (const QString& text : kMarkup) {
        SCOPED_TRACE(text.toStdString());
        form->Mute->SetCaption(text);
        EXPECT_EQ(form->Mute->Caption(), text);
        EXPECT_TRUE(QKeySequence::mnemonic(form->Mute->Action()->text()).isEmpty());
        form->Mute->SetShortCutText("Ctrl+M");
        EXPECT_EQ(form->Mute->Action()->text().section('\t', 0, 0).replace("&&", "&"), text);
        form->Mute->SetShortCutText("");
    }
}

TEST(PlainTextBox, TheMessageBoxShowsItsTextAsCharacters) {
    SetDialogService(nullptr);
    for (const QString& text : kMarkup) {
        SCOPED_TRACE(text.toStdString());
        QString shown;
        Qt::TextFormat format = Qt::AutoText;
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            auto* label = box->findChild<QLabel*>("qt_msgbox_label");
            ASSERT_NE(label, nullptr);
            shown = label->text();
            format = label->textFormat();
            box->accept();
        });
        DialogService().MessageBox(text, "Corvanel v1.0", TMsgDlgType::mtError, mbOK);
        EXPECT_EQ(shown, text);
        EXPECT_EQ(format, Qt::PlainText);
    }
}

}  // namespace
