#pragma once
// Tags, lengths and pictures read without playing, on a thread of the
// store's own, and kept between runs in $XDG_CACHE_HOME/corvanel. The GUI
// thread only asks and is told: it never waits on a file. A file known
// from a run before is still looked at (its size and time) on the worker
// before its entry counts.
//
// Locks: lock_ guards the queue and what is known; the worker reads and
// writes files with it released.
#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QSet>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "model/known_tracks.h"
#include "tag_cache/tag_cache_file.h"
#include "tag_cache/track_info.h"

class TrackInfoStore : public KnownTracks {
    Q_OBJECT
public:
    // CACHE_DIR holds the cache file and the copies of embedded pictures.
    explicit TrackInfoStore(QByteArray cacheDir = DefaultCacheDir(), QObject* parent = nullptr);
    ~TrackInfoStore() override;
    TrackInfoStore(const TrackInfoStore&) = delete;
    TrackInfoStore& operator=(const TrackInfoStore&) = delete;

    // $XDG_CACHE_HOME/corvanel, or ~/.cache/corvanel.
    static QByteArray DefaultCacheDir();

    // What was read of PATH in this run; nothing before Known(PATH).
    std::optional<TrackInfo> Find(const QByteArray& path) const;
    std::optional<FileFacts> FactsOf(const QByteArray& path) const override;
    // Addresses are passed over. Known(PATH) comes on the store's thread
    // (the GUI's).
    void Request(const std::vector<QByteArray>& paths, bool urgent) override;
    // Texts are read in another fallback charset from now on; each charset
    // has a cache of its own.
    void ReadAgain() override;

private:
    void Run();
    // The worker's: the cache of the charset texts are read in now.
    void LoadCache();
    TrackInfo Read(const QByteArray& path);
    void SaveCache();
    // On the GUI thread: tells what was read since the last time.
    void Announce();

    const QByteArray cacheDir_;
    mutable std::mutex lock_;
    std::condition_variable wake_;
    std::deque<QByteArray> queue_;
    QSet<QByteArray> queued_;
    QHash<QByteArray, TrackInfo> known_;
    // Files that could not be read, by their reason.
    QHash<QByteArray, QString> unreadable_;
    // Files that are not there, by a 64-bit hash of their path: a long list
    // of files that are gone costs a few bytes a row here. Two paths of one
    // hash only let a file that is there be named by its path.
    QSet<size_t> absent_;
    // Read, and not yet told: told in one go, so that the GUI thread gets one
    // event for a burst of files, not one for each.
    std::vector<QByteArray> told_;
    // The worker reads a file it took from the queue.
    bool reading_ = false;
    bool quit_ = false;
    // The charset changed: the worker keeps its cache and takes the other;
    // what it read in the old one is not kept.
    bool reload_ = false;
    int charsetChanges_ = 0;
    // The worker's own.
    TagCache cache_;
    QString cacheFile_;
    bool cacheChanged_ = false;
    std::thread worker_;
};
