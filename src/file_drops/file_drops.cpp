/*
 * Turns files dragged onto a window into playlist commands. An event filter, owned by the window,
 * accepts a drag only while its URLs yield at least one local path, and on a drop passes those
 * paths to DropFiles, which picks the command by whether something plays. The filter holds
 * references to the commands and the state, so both must outlive it.
 */
#include "file_drops/file_drops.h"

#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QWidget>

#include "model/player_commands.h"
#include "model/player_state.h"
#include "names_to_tracks/names_to_tracks.h"
#include "widgets/error_report.h"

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
    TFileDropFilter(QWidget& window, PlayerCommands& commands, const PlayerState& state)
        : QObject(&window), window_(window), commands_(commands), state_(state) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != &window_) return false;
        switch (event->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            // QDragEnterEvent and QDragMoveEvent both derive from QDropEvent, so one cast serves
            // both cases.
            auto* drag = static_cast<QDropEvent*>(event);
            if (LocalPaths(drag->mimeData()).empty()) {
                drag->ignore();
            } else {
                // Copy is forced whatever the source proposed: a file manager told that its files
                // were moved could delete them.
                drag->setDropAction(Qt::CopyAction);
                drag->accept();
            }
            return true;
        }
        case QEvent::Drop: {
            auto* drop = static_cast<QDropEvent*>(event);
            const std::vector<QByteArray> paths = LocalPaths(drop->mimeData());
            // With no local path the event is left to the window's own handling.
            if (paths.empty()) return false;
            drop->setDropAction(Qt::CopyAction);
            drop->accept();
            Guarded([&] { DropFiles(commands_, state_, paths); });
            return true;
        }
        default: return false;
        }
    }

private:
    QWidget& window_;
    PlayerCommands& commands_;
    const PlayerState& state_;
};

}  // namespace

void AcceptFileDrops(QWidget& window, PlayerCommands& commands, const PlayerState& state) {
    window.setAcceptDrops(true);
    window.installEventFilter(new TFileDropFilter(window, commands, state));
}

void DropFiles(PlayerCommands& commands, const PlayerState& state, const std::vector<QByteArray>& paths) {
    if (state.IsPlaying()) commands.Append(paths);
    else commands.AppendAndPlay(paths);
}
