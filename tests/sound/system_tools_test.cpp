// The tray's two system tools: the first installed candidate is started,
// detached, with its arguments; with none installed the user is told which
// were looked for.
// Stand-in tools on a private PATH write down how they were started.
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include "sound_form.h"

namespace {

// Each test gets its own temporary directory as the entire PATH, so a lookup through PATH finds
// only what Install put there. A script that runs leaves a marker file beside itself, and the
// tests judge starts by those markers alone.
class SystemTools : public SoundForm {
protected:
    void SetUp() override {
        SoundForm::SetUp();
        ASSERT_TRUE(tools.isValid());
        savedPath = qgetenv("PATH");
        qputenv("PATH", QFile::encodeName(tools.path()));
        StartForm();
    }
    void TearDown() override {
        // The environment belongs to the whole process, so later tests would otherwise inherit the
        // private PATH.
        qputenv("PATH", savedPath);
        SoundForm::TearDown();
    }
    // A tool that writes its arguments to <name>.started; a file without
    // the execute permission is no tool.
    void Install(const QString& name, bool executable = true) {
        const QString path = tools.filePath(name);
        QFile script(path);
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        // The arguments go to a temporary file that is then renamed, so a marker that exists is
        // already complete. With PATH replaced, mv needs its full path, while echo is built into
        // the shell.
        script.write(
            QString("#!/bin/sh\necho \"$*\" > \"%1.tmp\" && /bin/mv \"%1.tmp\" \"%1\"\n").arg(Marker(name)).toUtf8());
        // Closing flushes the script and comes before any start, as Linux refuses to execute a
        // file still open for writing.
        script.close();
        const QFile::Permissions rw = QFile::ReadOwner | QFile::WriteOwner;
        ASSERT_TRUE(script.setPermissions(executable ? rw | QFile::ExeOwner : rw));
    }
    QString Marker(const QString& name) const { return tools.filePath(name + ".started"); }
    // The arguments the tool was started with, once it has run.
    QString WaitForStart(const QString& name) const {
        QDeadlineTimer deadline(20000);
        while (!QFile::exists(Marker(name)) && !deadline.hasExpired()) QThread::msleep(20);
        QFile f(Marker(name));
        // A distinct text keeps a tool that never ran apart from one started without arguments,
        // which gives an empty string.
        if (!f.open(QIODevice::ReadOnly)) return "<not started>";
        return QString::fromUtf8(f.readAll()).trimmed();
    }
    bool Started(const QString& name) const { return QFile::exists(Marker(name)); }

    QTemporaryDir tools;
    QByteArray savedPath;
};

}  // namespace

TEST_F(SystemTools, TheFirstInstalledCandidateIsStartedWithItsArguments) {
    struct Case {
        QStringList installed;
        bool volumeControl;  // otherwise the sound settings page
        QString started;
        QString arguments;
    };
    // Preference decides, not the order of installation: with the same three tools present, the
    // volume control picks pavucontrol and the settings page picks gnome-control-center with
    // "sound". In the fifth case xfce4-mixer is passed over because it is no candidate for the
    // settings page.
    const Case cases[] = {
        {{"pavucontrol", "gnome-control-center", "systemsettings"}, true, "pavucontrol", ""},
        {{"pavucontrol", "gnome-control-center", "systemsettings"}, false, "gnome-control-center", "sound"},
        {{"kmix", "systemsettings"}, true, "kmix", ""},
        {{"kmix", "systemsettings"}, false, "systemsettings", "kcm_pulseaudio"},
        {{"xfce4-mixer", "pavucontrol"}, false, "pavucontrol", ""},
        {{"pwvucontrol", "gnome-control-center"}, true, "pwvucontrol", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.started.toStdString());
        // This removes markers as well as tools; pavucontrol.started left from the first case
        // would otherwise satisfy the wait in the fifth at once.
        for (const QString& entry : QDir(tools.path()).entryList(QDir::Files)) QFile::remove(tools.filePath(entry));
        for (const QString& name : c.installed) Install(name);
        (c.volumeControl ? form->MasterVolume1 : form->Controlpanel)->Click();
        EXPECT_EQ(WaitForStart(c.started), c.arguments);
        for (const QString& name : c.installed) EXPECT_TRUE(name == c.started || !Started(name)) << name.toStdString();
    }
    EXPECT_TRUE(dialogs->boxes.empty());
}

TEST_F(SystemTools, AFileThatCannotRunIsPassedOver) {
    // pavucontrol is looked for before pwvucontrol, so starting the second shows that the search
    // went past the file without execute permission.
    Install("pavucontrol", false);
    Install("pwvucontrol");
    form->MasterVolume1->Click();
    EXPECT_EQ(WaitForStart("pwvucontrol"), "");
    EXPECT_FALSE(Started("pavucontrol"));
}

TEST_F(SystemTools, NothingInstalledSaysWhatWasLookedFor) {
    Install("pavucontrol", false);
    form->MasterVolume1->Click();
    form->Controlpanel->Click();
    // Stops here unless both boxes exist, since the checks below index them in the order of the
    // clicks.
    ASSERT_EQ(dialogs->boxes.size(), 2u);
    EXPECT_EQ(dialogs->boxes[0].text,
              "No volume control was found. Looked for: pavucontrol, pwvucontrol, gnome-control-center, kmix, "
              "xfce4-mixer.");
    EXPECT_EQ(dialogs->boxes[1].text,
              "No sound settings were found. Looked for: gnome-control-center, systemsettings, pavucontrol.");
    EXPECT_EQ(dialogs->boxes[0].type, TMsgDlgType::mtError);
}
