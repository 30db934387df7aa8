#pragma once
// TOpenDialog and TSaveDialog: file dialogs with the class library's
// properties, shown through the dialog seam.
#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>

class TFileDialogBase : public QObject {
public:
    explicit TFileDialogBase(QObject* owner, bool save) : QObject(owner), save_(save) {}

    QString Filter;
    int FilterIndex = 1;
    QByteArray InitialDir;
    // After Execute, the first chosen file; before it, the name proposed.
    QByteArray FileName;
    QString DefaultExt;
    bool AllowMultiSelect = false;
    bool OverwritePrompt = false;
    // Choosing files makes their folder the process's current directory.
    bool ChangeDir = true;

    // Every chosen file, in the dialog's order.
    const QList<QByteArray>& Files() const { return files_; }

    // False when the user cancels; nothing changes then.
    bool Execute();

private:
    bool save_;
    QList<QByteArray> files_;
};

class TOpenDialog : public TFileDialogBase {
public:
    explicit TOpenDialog(QObject* owner) : TFileDialogBase(owner, false) {}
};

class TSaveDialog : public TFileDialogBase {
public:
    explicit TSaveDialog(QObject* owner) : TFileDialogBase(owner, true) {}
};

// The process's current directory, as the file system's bytes.
QByteArray CurrentDir();
