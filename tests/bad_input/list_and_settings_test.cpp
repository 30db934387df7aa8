// Odd list and settings files under the real window (fake decoder): each
// loads or is refused cleanly, and what the program saves at exit keeps
// every entry and setting that was read.
#include <QDir>
#include <QFile>
#include <climits>

#include "app/form_fixture.h"
#include "controls/slider.h"

namespace {

class BadListFile : public FormTest {
protected:
    // Starts with the list, closes, and returns what the program saved.
    QByteArray LoadAndSave(const QByteArray& list, int expectedRows) {
        WriteProgramFile("Corvanel.pls", list);
        StartForm();
        EXPECT_EQ(form->ListBox2->Count(), expectedRows);
        EXPECT_EQ(form->TrackPaths.Count(), expectedRows);
        EXPECT_TRUE(dialogs->boxes.empty());
        CloseForm();
        return ReadProgramFile("Corvanel.pls");
    }
};

TEST_F(BadListFile, HundredThousandEntriesLoadAndAreSavedAsRead) {
    QByteArray list;
    for (int i = 0; i < 100000; ++i) list += "/music/track " + QByteArray::number(i) + ".mp3\r\n";
    EXPECT_EQ(LoadAndSave(list, 100000), list);
}

TEST_F(BadListFile, EmptyFileIsAnEmptyListAndStaysEmpty) { EXPECT_EQ(LoadAndSave(QByteArray(), 0), QByteArray()); }

// A line longer than any path names no file, and a row of megabytes costs
// every showing of the list: it is dropped, said, and not saved again.
TEST_F(BadListFile, LinesBeyondThePathLimitAreDroppedAndSaid) {
    const QByteArray longest = "/music/" + QByteArray(PATH_MAX - 12, 'x') + ".mp3";
    ASSERT_EQ(longest.size(), PATH_MAX - 1);
    QByteArray list = "/music/" + QByteArray(3 * 1024 * 1024, 'x') + ".mp3\r\n/music/short.mp3\r\n";
    for (int i = 0; i < 5; ++i) list += "/music/" + QByteArray(10 * 1024 * 1024, 'y') + ".mp3\n";
    list += longest + "\r\n" + longest + "x\r";
    WriteProgramFile("Corvanel.pls", list);
    StartForm();
    EXPECT_EQ(form->TrackPaths.Paths(), (std::vector<QByteArray>{"/music/short.mp3", longest}));
    EXPECT_EQ(form->ListBox2->Count(), 2);
    EXPECT_EQ(form->Label9->Caption(), "7 names skipped: not file names");
    EXPECT_TRUE(dialogs->boxes.empty());
    CloseForm();
    EXPECT_EQ(ReadProgramFile("Corvanel.pls"), "/music/short.mp3\r\n" + longest + "\r\n");
}

// The reader stops at a NUL: what follows is not part of the list, so the
// list saved at exit no longer has it.
TEST_F(BadListFile, NulEndsTheList) {
    const QByteArray list("/music/a.mp3\r\n/music/b\0junk.mp3\r\n/music/c.mp3\r\n", 44);
    EXPECT_EQ(LoadAndSave(list, 2), QByteArray("/music/a.mp3\r\n/music/b\r\n"));
}

TEST_F(BadListFile, BinaryJunkGivesRowsAndIsSavedAsRead) {
    QByteArray junk;
    for (int i = 0; i < 4096; ++i) junk += static_cast<char>(1 + (i * 131) % 255);
    WriteProgramFile("Corvanel.pls", junk);
    StartForm();
    const std::vector<QByteArray> read = form->TrackPaths.Paths();
    EXPECT_GT(read.size(), 0u);
    CloseForm();
    StartForm();
    EXPECT_EQ(form->TrackPaths.Paths(), read);
}

TEST_F(BadListFile, FolderInPlaceOfTheListIsReportedNotFatal) {
    ASSERT_TRUE(QDir().mkpath(QFile::decodeName(ProgramPath("Corvanel.pls"))));
    StartForm();
    ASSERT_TRUE(form);
    EXPECT_EQ(form->ListBox2->Count(), 0);
    ASSERT_EQ(dialogs->boxes.size(), 1u);
    EXPECT_TRUE(dialogs->boxes[0].text.startsWith("Cannot open file ")) << dialogs->boxes[0].text.toStdString();
}

class BadSettingsFile : public FormTest {
protected:
    // Changes two settings, closes, starts again: both must come back.
    void ExpectSettingsSurviveARestart() {
        form->VolumeSlider->SetPosition(37);
        form->Image39->SetTag(1);
        CloseForm();
        StartForm();
        EXPECT_EQ(form->VolumeSlider->Position(), 37);
        EXPECT_EQ(form->Image39->Tag(), 1);
    }
};

TEST_F(BadSettingsFile, BinaryJunkGivesDefaultsAndIsKept) {
    QByteArray junk;
    for (int i = 0; i < 64 * 1024; ++i) junk += static_cast<char>((i * 7919) % 256);
    const QByteArray marker = "\x01\x02marker-that-must-stay\xfe\xff";
    WriteProgramFile("Corvanel.ini", junk + "\n" + marker + "\n");
    StartForm();
    EXPECT_EQ(form->VolumeSlider->Position(), 70);
    EXPECT_EQ(form->Image39->Tag(), 0);
    EXPECT_TRUE(dialogs->boxes.empty());
    ExpectSettingsSurviveARestart();
    EXPECT_TRUE(ReadProgramFile("Corvanel.ini").contains(marker));
}

TEST_F(BadSettingsFile, TenMegabytesOfJunkStillYieldTheGoodKeysAfterIt) {
    QByteArray junk(10 * 1024 * 1024, '\0');
    for (qsizetype i = 0; i < junk.size(); ++i) junk[i] = static_cast<char>((i * 2654435761u) >> 13);
    WriteProgramFile("Corvanel.ini", junk + "\r\n[Control]\r\nVol=55\r\n");
    StartForm();
    EXPECT_EQ(form->VolumeSlider->Position(), 55);
    ExpectSettingsSurviveARestart();
}

TEST_F(BadSettingsFile, GarbageValuesGiveTheDefaults) {
    WriteProgramFile(
        "Corvanel.ini",
        QByteArray("[Control]\r\nVol=12abc\r\nVolM=\xff\xfe\r\n[Equalizer]\r\nLide=0x\r\nRock=99999999999\r\n"));
    StartForm();
    EXPECT_EQ(form->VolumeSlider->Position(), 70);
    EXPECT_EQ(form->Image39->Tag(), 0);
    EXPECT_EQ(form->Image26->Tag(), 0);
    ExpectSettingsSurviveARestart();
}

}  // namespace
