/*
 * Shows the file and message boxes behind a replaceable service. DialogService() hands out the
 * installed one and creates the Qt version on first use. A request to open files goes to the
 * desktop's chooser first and falls back to Qt's dialog if that gives no answer; saving goes
 * straight to Qt. Filters arrive as one string of names and patterns split by bars, and filter
 * positions count from 1 in requests and answers.
 */
#include "dialogs.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>

#include "file_chooser/portal_file_chooser.h"

namespace {

// "Audio|*.mp3;*.wav|All|*.*" becomes "Audio (*.mp3 *.wav);;All (*.*)".
QStringList QtFilters(const QString& filter) {
    QStringList out;
    const QStringList parts = filter.split('|');
    // Takes parts in pairs; a last name without a pattern is left out.
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString patterns = parts[i + 1];
        patterns.replace(';', ' ');
        // Both values go into one arg() call, so a "%2" inside a filter's name is not taken for a
        // place to fill.
        out << QString("%1 (%2)").arg(parts[i], patterns);
    }
    return out;
}

QList<FileChooserFilter> ChooserFilters(const QString& filter) {
    QList<FileChooserFilter> out;
    const QStringList parts = filter.split('|');
    for (int i = 0; i + 1 < parts.size(); i += 2) out << FileChooserFilter{parts[i], parts[i + 1].split(';')};
    return out;
}

// The desktop's chooser keeps a name's bytes where Qt's dialog drops names
// that are not UTF-8, so opening goes through it whenever one answers.
std::optional<FileDialogAnswer> OpenThroughDesktopChooser(const FileDialogRequest& r) {
    FileChooserRequest request;
    QWidget* window = QApplication::activeWindow();
    // The window handle is an X11 id, written in hexadecimal, and has that meaning on the xcb
    // platform alone. Elsewhere the request carries no parent.
    if (window && QGuiApplication::platformName() == "xcb")
        request.parentWindow = QString("x11:%1").arg(window->winId(), 0, 16);
    request.title = r.title;
    request.filters = ChooserFilters(r.filter);
    // The chooser counts filters from 0: filterIndex 1 becomes 0 here, and the answer adds the 1
    // back.
    request.currentFilter = r.filterIndex - 1;
    request.folder = r.initialFolder;
    request.multiple = r.allowMultiSelect;
    const std::optional<FileChooserAnswer> chosen = ChooseFilesToOpen(request);
    // No answer at all lets the caller open Qt's dialog. A cancelled chooser is an answer with
    // `accepted` false, so the user does not meet a second dialog.
    if (!chosen) return std::nullopt;
    FileDialogAnswer answer;
    answer.accepted = chosen->accepted;
    answer.files = chosen->files;
    // A negative filter means the chooser named none, and the requested one stands.
    answer.filterIndex = chosen->filter >= 0 ? chosen->filter + 1 : r.filterIndex;
    return answer;
}

class QtDialogService : public TDialogService {
public:
    FileDialogAnswer ExecuteFileDialog(const FileDialogRequest& r) override {
        if (!r.save)
            if (std::optional<FileDialogAnswer> chosen = OpenThroughDesktopChooser(r)) return *chosen;
        QFileDialog dialog(QApplication::activeWindow(), r.title, r.initialDir);
        dialog.setAcceptMode(r.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
        dialog.setFileMode(r.save ? QFileDialog::AnyFile
                                  : (r.allowMultiSelect ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile));
        const QStringList filters = QtFilters(r.filter);
        dialog.setNameFilters(filters);
        // An index outside the list leaves Qt's own first choice in place.
        if (r.filterIndex >= 1 && r.filterIndex <= filters.size()) dialog.selectNameFilter(filters[r.filterIndex - 1]);
        // "*.Pls;*.M3u" names the extensions offered; the first one is added
        // to a name typed without one.
        const QString suffix = r.defaultExt.section(';', 0, 0).remove("*.").remove('*');
        // "*.Pls;*.M3u" gives "Pls". "*.*" shrinks to nothing, and then no suffix is added.
        if (!suffix.isEmpty()) dialog.setDefaultSuffix(suffix);
        if (!r.fileName.isEmpty()) dialog.selectFile(r.fileName);
        dialog.setOption(QFileDialog::DontConfirmOverwrite, !r.overwritePrompt);
        FileDialogAnswer answer;
        // The answer returned here is untouched, with no files in it.
        if (dialog.exec() != QDialog::Accepted) return answer;
        answer.accepted = true;
        // Turns names back into the bytes the file system uses, the form the desktop's chooser
        // path also returns.
        for (const QString& f : dialog.selectedFiles()) answer.files << QFile::encodeName(f);
        // indexOf gives -1 for a filter not in the list, which makes the index 0.
        answer.filterIndex = int(filters.indexOf(dialog.selectedNameFilter())) + 1;
        return answer;
    }

    int MessageBox(const QString& text, const QString& caption, TMsgDlgType type, unsigned buttons) override {
        QMessageBox box(QApplication::activeWindow());
        box.setWindowTitle(caption);
        // The text may quote a file name or a station's answer.
        box.setTextFormat(Qt::PlainText);
        box.setText(text);
        switch (type) {
        case TMsgDlgType::mtError: box.setIcon(QMessageBox::Critical); break;
        case TMsgDlgType::mtWarning: box.setIcon(QMessageBox::Warning); break;
        case TMsgDlgType::mtConfirmation: box.setIcon(QMessageBox::Question); break;
        case TMsgDlgType::mtInformation: box.setIcon(QMessageBox::Information); break;
        case TMsgDlgType::mtCustom: box.setIcon(QMessageBox::NoIcon); break;
        }
        QMessageBox::StandardButtons std;
        if (buttons & mbOK) std |= QMessageBox::Ok;
        if (buttons & mbCancel) std |= QMessageBox::Cancel;
        if (buttons & mbYes) std |= QMessageBox::Yes;
        if (buttons & mbNo) std |= QMessageBox::No;
        box.setStandardButtons(std);
        // Runs its own event loop until the box closes, so timers and notifications still arrive
        // and may call back into the program. Results other than the four buttons count as a
        // cancel.
        switch (box.exec()) {
        case QMessageBox::Ok: return mrOk;
        case QMessageBox::Cancel: return mrCancel;
        case QMessageBox::Yes: return mrYes;
        case QMessageBox::No: return mrNo;
        default: return mrCancel;
        }
    }
};

std::unique_ptr<TDialogService>& Installed() {
    // Being local, it is constructed on first call, so even start-up code in another source may
    // use it.
    static std::unique_ptr<TDialogService> service;
    return service;
}

}  // namespace

TDialogService& DialogService() {
    auto& s = Installed();
    if (!s) s = std::make_unique<QtDialogService>();
    return *s;
}

// The previous service is destroyed here, so a reference taken from DialogService() earlier must
// not be used afterwards. Installing null brings the Qt version back on the next call.
void SetDialogService(std::unique_ptr<TDialogService> service) { Installed() = std::move(service); }
