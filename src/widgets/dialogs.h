#pragma once
// The seam in front of every modal box and file dialog. The program talks to
// DialogService(); the real program installs Qt's dialogs, tests install an
// answering service that records what was asked and answers without a
// modal loop.
#include <QString>
#include <QByteArray>
#include <QList>
#include <QStringList>
#include <memory>

// mtCustom is a plain box without an icon.
enum class TMsgDlgType { mtError, mtInformation, mtConfirmation, mtWarning, mtCustom };

enum TMsgDlgButton : unsigned { mbOK = 1, mbCancel = 2, mbYes = 4, mbNo = 8 };

enum TModalResult { mrNone = 0, mrOk = 1, mrCancel = 2, mrYes = 6, mrNo = 7 };

struct FileDialogRequest {
    bool save = false;
    QString title;
    QString filter;  // "Text|*.ext|Other|*.a;*.b" as the program writes it
    int filterIndex = 1;
    QString initialDir;
    QByteArray initialFolder;  // the same folder as the file system spells it
    QString fileName;
    QString defaultExt;
    bool allowMultiSelect = false;
    bool overwritePrompt = false;
};

struct FileDialogAnswer {
    bool accepted = false;
    QList<QByteArray> files;  // file names as the file system spells them
    int filterIndex = 1;
};

class TDialogService {
public:
    virtual ~TDialogService() = default;
    virtual FileDialogAnswer ExecuteFileDialog(const FileDialogRequest& request) = 0;
    // A message box; returns the chosen button as a modal result.
    virtual int MessageBox(const QString& text, const QString& caption, TMsgDlgType type, unsigned buttons) = 0;
};

TDialogService& DialogService();
// Installs a service (tests); null restores Qt's dialogs.
void SetDialogService(std::unique_ptr<TDialogService> service);
