#include "file_drops/file_drops.h"

#include <QDropEvent>
#include <QMimeData>
#include <QUrl>

#include "app/unit1.h"
#include "widgets/error_report.h"
#include "names_to_tracks/names_to_tracks.h"

namespace {

std::vector<QByteArray> LocalPaths(const QMimeData* data) {
    std::vector<QByteArray> paths;
    if (!data || !data->hasUrls()) return paths;
    for (const QUrl& url : data->urls())
        if (QByteArray path = LocalPathOf(url); !path.isEmpty()) paths.push_back(std::move(path));
    return paths;
}

class TFileDropFilter : public QObject {
public:
    explicit TFileDropFilter(TForm1& form) : QObject(&form), form_(form) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != &form_) return false;
        switch (event->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            auto* drag = static_cast<QDropEvent*>(event);
            if (LocalPaths(drag->mimeData()).empty()) {
                drag->ignore();
            } else {
                drag->setDropAction(Qt::CopyAction);
                drag->accept();
            }
            return true;
        }
        case QEvent::Drop: {
            auto* drop = static_cast<QDropEvent*>(event);
            const std::vector<QByteArray> paths = LocalPaths(drop->mimeData());
            if (paths.empty()) return false;
            drop->setDropAction(Qt::CopyAction);
            drop->accept();
            Guarded([&] { DropFiles(form_, paths); });
            return true;
        }
        default: return false;
        }
    }

private:
    TForm1& form_;
};

// The state indicator shows the play sign from the decoder's report that
// playback runs until one that it stopped, paused or lost its output.
bool SomethingPlays(const TForm1& form) { return form.Image32->Picture().Bitmap() == form.Image33->Picture().Bitmap(); }

}  // namespace

void AcceptFileDrops(TForm1& form) {
    form.setAcceptDrops(true);
    form.installEventFilter(new TFileDropFilter(form));
}

void DropFiles(TForm1& form, const std::vector<QByteArray>& paths) {
    const TIntake intake = AppendTracks(form, paths);
    if (!intake.Status.isEmpty()) form.Label9->SetCaption(intake.Status);
    if (intake.First < 0) return;
    form.Label6->SetFontColor(clLime);
    if (SomethingPlays(form)) return;
    form.PlayTrackAt(intake.First);
    form.SetTitleFromCurrentTrack();
}
