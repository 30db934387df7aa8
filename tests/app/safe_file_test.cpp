// Whole-file replacement against what another user of the folder can put
// beside the file: links, files and folders under a name a writer could
// take, links as the file itself, and a second writer at the same time.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <map>
#include <sys/wait.h>

#include "controls/slider.h"
#include "form_fixture.h"
#include "widgets/safe_file.h"

namespace {

// The marker keeps a failed read apart from an empty file, which a bare QByteArray would not.
QByteArray Read(const QByteArray& path) {
    QByteArray content;
    return ReadWholeFile(path, content) ? content : QByteArray("<unreadable>");
}

// lstat looks at the link itself, where stat would follow it and report on the target. A missing
// path gives false.
bool IsLink(const QByteArray& path) {
    struct stat st {};
    return ::lstat(path.constData(), &st) == 0 && S_ISLNK(st.st_mode);
}

// Prepares files with the function under test. The assertion leaves only this helper, so the
// calling test carries on after a failure.
void Put(const QByteArray& path, const QByteArray& content) { ASSERT_TRUE(ReplaceFileContent(path, content)); }

// A folder of its own for each case.
struct Folder {
    // Encoded the way Qt names files on disk, so the same bytes serve the system calls and the Qt
    // classes. The name may hold a subfolder.
    QByteArray Path(const char* name) const { return QFile::encodeName(dir.path()) + "/" + name; }
    QTemporaryDir dir;
};

// Everything in the folder, with what each entry holds (a link: its text).
std::map<QByteArray, QByteArray> Entries(const Folder& f) {
    std::map<QByteArray, QByteArray> out;
    for (const QString& name : QDir(f.dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System)) {
        const QByteArray path = f.Path(name.toUtf8().constData());
        char text[4096];
        const ssize_t n = ::readlink(path.constData(), text, sizeof text);
        out[name.toUtf8()] = n >= 0 ? "link to " + QByteArray(text, n) : Read(path);
    }
    return out;
}

// What lies under the name that writers once used for their temporary file
// (another writer's, a leftover, or planted); the write must leave it and
// every file it points at as it was.
struct PlantedTemp {
    const char* what;
    std::function<void(Folder&)> plant;
};

TEST(PlantedFolder, WhatLiesBesideTheFileIsNeitherFollowedNorRemoved) {
    const PlantedTemp cases[] = {
        {"a link to another file",
         [](Folder& f) {
             Put(f.Path("victim"), "precious");
             ASSERT_EQ(::symlink(f.Path("victim").constData(), f.Path("list.pls.tmp").constData()), 0);
         }},
        {"a relative link to another file",
         [](Folder& f) {
             Put(f.Path("victim"), "precious");
             ASSERT_EQ(::symlink("victim", f.Path("list.pls.tmp").constData()), 0);
         }},
        {"a link to a file not yet there",
         [](Folder& f) { ASSERT_EQ(::symlink(f.Path("victim").constData(), f.Path("list.pls.tmp").constData()), 0); }},
        {"a stale temporary file", [](Folder& f) { Put(f.Path("list.pls.tmp"), "half a list"); }},
    };
    for (const PlantedTemp& c : cases) {
        SCOPED_TRACE(c.what);
        Folder f;
        Put(f.Path("list.pls"), "old\r\n");
        c.plant(f);
        std::map<QByteArray, QByteArray> expected = Entries(f);
        expected["list.pls"] = "new\r\n";

        EXPECT_TRUE(ReplaceFileContent(f.Path("list.pls"), "new\r\n"));
        EXPECT_FALSE(IsLink(f.Path("list.pls")));
        // The write added nothing and took nothing away.
        EXPECT_EQ(Entries(f), expected);
    }
}

TEST(PlantedFolder, AFolderUnderTheOldTemporaryNameStaysAsItWas) {
    const Folder f;
    Put(f.Path("list.pls"), "old\r\n");
    ASSERT_EQ(::mkdir(f.Path("list.pls.tmp").constData(), 0700), 0);
    Put(f.Path("list.pls.tmp/inside"), "kept");
    EXPECT_TRUE(ReplaceFileContent(f.Path("list.pls"), "new\r\n"));
    EXPECT_EQ(Read(f.Path("list.pls")), "new\r\n");
    EXPECT_EQ(Read(f.Path("list.pls.tmp/inside")), "kept");
}

TEST(PlantedFolder, AFileThatHoldsTheContentAlreadyIsNotWritten) {
    const Folder f;
    Put(f.Path("list.pls"), "same\r\n");
    struct stat before {};
    ASSERT_EQ(::stat(f.Path("list.pls").constData(), &before), 0);
    EXPECT_TRUE(ReplaceFileContent(f.Path("list.pls"), "same\r\n"));
    struct stat after {};
    ASSERT_EQ(::stat(f.Path("list.pls").constData(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
}

// Two players closing at once write the same files at the same moment: each
// write has a temporary file of its own, so none fails for the other's.
TEST(TwoWriters, WritingTheSameFileAtOnceNeverFails) {
    const Folder f;
    Put(f.Path("Corvanel.ini"), "start\n");
    constexpr int kWrites = 300;
    pid_t writers[2] = {};
    for (int w = 0; w < 2; ++w) {
        writers[w] = ::fork();
        ASSERT_GE(writers[w], 0);
        if (writers[w] == 0) {
            int failures = 0;
            for (int i = 0; i < kWrites; ++i)
                if (!ReplaceFileContent(f.Path("Corvanel.ini"), QByteArray("writer ") + char('A' + w) + " write " +
                                                                    QByteArray::number(i) + "\n"))
                    ++failures;
            ::_exit(failures > 0 ? 1 : 0);
        }
    }
    for (pid_t pid : writers) {
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a writer's write failed";
    }
    const QByteArray last = Read(f.Path("Corvanel.ini"));
    EXPECT_TRUE(last == "writer A write 299\n" || last == "writer B write 299\n") << last.toStdString();
    // Nothing is left beside the file.
    EXPECT_EQ(Entries(f).size(), 1u);
}

// A link as the file itself: its target is written, created when missing,
// and the link stays a link.
struct LinkedFile {
    const char* what;
    // nullptr asks for an absolute link. Its text depends on the temporary folder, so it is built
    // from targetName in the loop.
    const char* linkText;    // what the link holds, relative to the folder or absolute
    const char* targetName;  // the file that must get the content
    bool targetExists;
};

TEST(PlantedFolder, ALinkAsTheFileHasItsTargetWrittenLiveOrDangling) {
    const LinkedFile cases[] = {
        {"a live link", "real.pls", "real.pls", true},
        {"a dangling link", "real.pls", "real.pls", false},
        {"a dangling link into a subfolder", "sub/real.pls", "sub/real.pls", false},
        {"a live absolute link", nullptr, "real.pls", true},
        {"a dangling absolute link", nullptr, "real.pls", false},
    };
    for (const LinkedFile& c : cases) {
        SCOPED_TRACE(c.what);
        Folder f;
        // Made for every case, since a link into "sub" can only have its target created when the
        // folder is there.
        ASSERT_TRUE(QDir(f.dir.path()).mkdir("sub"));
        if (c.targetExists) Put(f.Path(c.targetName), "old\r\n");
        const QByteArray linkText = c.linkText ? QByteArray(c.linkText) : f.Path(c.targetName);
        ASSERT_EQ(::symlink(linkText.constData(), f.Path("list.pls").constData()), 0);

        EXPECT_TRUE(ReplaceFileContent(f.Path("list.pls"), "new\r\n"));
        EXPECT_TRUE(IsLink(f.Path("list.pls")));
        EXPECT_EQ(Read(f.Path(c.targetName)), "new\r\n");
        // The target must end as a plain file; the two reads around this line then show that the
        // link and the target give the same content.
        EXPECT_FALSE(IsLink(f.Path(c.targetName)));
        EXPECT_EQ(Read(f.Path("list.pls")), "new\r\n");
    }
}

TEST(PlantedFolder, AChainOfLinksEndingNowhereIsFollowedToItsEnd) {
    const Folder f;
    // list.pls leads to "second", which leads to the missing "third". Stopping after one step
    // would replace "second" with a file.
    ASSERT_EQ(::symlink("second", f.Path("list.pls").constData()), 0);
    ASSERT_EQ(::symlink("third", f.Path("second").constData()), 0);
    EXPECT_TRUE(ReplaceFileContent(f.Path("list.pls"), "new\r\n"));
    EXPECT_TRUE(IsLink(f.Path("second")));
    EXPECT_EQ(Read(f.Path("third")), "new\r\n");
}

TEST(PlantedFolder, ALoopOfLinksFailsAndCreatesNothing) {
    const Folder f;
    // The two links point at each other, so there is no final name to write to.
    ASSERT_EQ(::symlink("other", f.Path("list.pls").constData()), 0);
    ASSERT_EQ(::symlink("list.pls", f.Path("other").constData()), 0);
    EXPECT_FALSE(ReplaceFileContent(f.Path("list.pls"), "new\r\n"));
    EXPECT_TRUE(IsLink(f.Path("list.pls")));
    EXPECT_TRUE(IsLink(f.Path("other")));
    // QDir::System is needed because Qt leaves broken links out of a listing otherwise. Two
    // entries mean just the two links, with no temporary file left behind.
    EXPECT_EQ(QDir(f.dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System).size(), 2);
}

// The program's own close, with links planted under the names writers once
// used for both files.
class PlantedAtClose : public FormTest {};

TEST_F(PlantedAtClose, LinksUnderTheTemporaryNamesLeaveTheirTargetsUntouched) {
    QTemporaryDir elsewhere;
    const QByteArray victimIni = QFile::encodeName(elsewhere.path()) + "/victim.ini";
    const QByteArray victimPls = QFile::encodeName(elsewhere.path()) + "/victim.pls";
    Put(victimIni, "not settings");
    Put(victimPls, "not a list");
    ASSERT_EQ(::symlink(victimIni.constData(), ProgramPath("Corvanel.ini.tmp").constData()), 0);
    ASSERT_EQ(::symlink(victimPls.constData(), ProgramPath("Corvanel.pls.tmp").constData()), 0);

    StartForm();
    form->VolumeSlider->SetPosition(37);
    CloseForm();

    EXPECT_EQ(Read(victimIni), "not settings");
    EXPECT_EQ(Read(victimPls), "not a list");
    for (const char* name : {"Corvanel.ini", "Corvanel.pls"}) EXPECT_FALSE(IsLink(ProgramPath(name))) << name;
    EXPECT_TRUE(ReadProgramFile("Corvanel.ini").contains("Vol=37"));
    for (const char* name : {"Corvanel.ini.tmp", "Corvanel.pls.tmp"}) EXPECT_TRUE(IsLink(ProgramPath(name))) << name;
}

}  // namespace
