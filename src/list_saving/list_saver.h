#pragma once
// The list file, and the titles file beside it, written whenever the
// playlist changes, so a crash or a kill loses at most the last second of
// edits, not the whole session's. Changes are gathered for a second, then
// the contents (the list's shared with the playlist, not copied) are
// written by a thread of its own through the crash-safe replacement, in
// the order given, so a long list never holds the window. A write that
// fails is tried again at the next change; the exit's own write, which says
// why it fails, still comes after the last of these.
#include <QByteArray>
#include <QObject>
#include <QTimer>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

// What one file is to hold. A file with nothing to hold is removed, so
// one that never held anything is never made.
struct SavedFile {
    QByteArray path;
    QByteArray content;
    bool removeWhenEmpty = false;
};

// Writes the file, or removes it when it is to hold nothing; whether that
// worked.
bool SaveFile(const SavedFile& file);

class ListSaver : public QObject {
    Q_OBJECT
public:
    // `contents` gives what to write; it runs on the GUI thread.
    explicit ListSaver(std::function<std::vector<SavedFile>()> contents, QObject* parent = nullptr);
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

    std::function<std::vector<SavedFile>()> contents_;
    QTimer gather_;
    // The writer's one slot: a newer content replaces one not yet taken.
    std::mutex mutex_;
    std::condition_variable wake_;
    std::optional<std::vector<SavedFile>> pending_;
    bool stopping_ = false;
    std::thread writer_;
};
