#pragma once
// The list file written whenever the playlist changes, so a crash or a kill
// loses at most the last second of edits, not the whole session's. Changes
// are gathered for a second, then the list's content (shared with the
// playlist, not copied) is written by a thread of its own through the
// crash-safe replacement, so a long list never holds the window. A write
// that fails is tried again at the next change; the exit's own write, which
// says why it fails, still comes after the last of these.
#include <QByteArray>
#include <QObject>
#include <QTimer>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

class ListSaver : public QObject {
    Q_OBJECT
public:
    // `content` gives what to write; it runs on the GUI thread.
    ListSaver(QByteArray path, std::function<QByteArray()> content, QObject* parent = nullptr);
    ~ListSaver() override;

    // The list changed: it is written once a second has passed.
    void Changed();
    // Writes nothing more: what is being written is finished first. After
    // this the caller may write the file itself.
    void Stop();

signals:
    // A background write ended (on the GUI thread).
    void Written(bool ok);

private:
    void Hand();
    void Run();

    QByteArray path_;
    std::function<QByteArray()> content_;
    QTimer gather_;
    // The writer's one slot: a newer content replaces one not yet taken.
    std::mutex mutex_;
    std::condition_variable wake_;
    std::optional<QByteArray> pending_;
    bool stopping_ = false;
    std::thread writer_;
};
