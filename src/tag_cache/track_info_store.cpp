/*
 * Reads track tags on one worker thread and hands the results to the object's own thread. Request
 * queues paths and wakes Run, which takes one at a time, has Read answer it from the cache or the
 * file, and files the result as known, unreadable or absent. Announce, posted to the object's
 * thread, then emits Known for what was read, and Drained once nothing is left. ReadAgain forgets
 * the results and makes the worker change caches.
 */
#include "tag_cache/track_info_store.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <cctype>

#include "cover_art/cover_art.h"
#include "music_tags/tag_reader.h"
#include "music_tags/tag_text.h"

namespace {

// Texts read in the default fallback charset; another has its name in the file's.
constexpr const char* kCacheFile = "/tags.cache";
constexpr std::chrono::seconds kSaveAfterRest{2};
// Fixed, so that a path's hash is the same in every store.
constexpr size_t kAbsentSeed = 0x636f7276;

// Also a marker: Run compares a result's error with this text to choose absent_ over unreadable_.
const QString& NotThere() {
    static const QString reason = QStringLiteral("the file is not there");
    return reason;
}

size_t AbsentKey(const QByteArray& path) { return qHash(path, kAbsentSeed); }

bool IsAddress(const QByteArray& path) { return path.contains("://"); }

QString CacheFileFor(const QByteArray& cacheDir, const QByteArray& charset) {
    if (charset == "ISO-8859-1") return QFile::decodeName(cacheDir + kCacheFile);
    // Charset names are letters, digits, "-", "_", ":" and "."; anything else stays out of a file name.
    QByteArray name;
    // "windows-1252" gives "tags-windows-1252.cache"; a ":" or "." becomes "_". The cast is needed
    // because isalnum is undefined for negative values.
    for (const char c : charset) name += std::isalnum(static_cast<unsigned char>(c)) || c == '-' ? c : '_';
    return QFile::decodeName(cacheDir + "/tags-" + name + ".cache");
}

}  // namespace

// worker_ is declared last in the class, so the lock, the queue and the caches exist before Run
// starts using them.
TrackInfoStore::TrackInfoStore(QByteArray cacheDir, QObject* parent)
    : KnownTracks(parent), cacheDir_(std::move(cacheDir)), worker_([this] { Run(); }) {}

// Waits for a file being read to finish and for a changed cache to be saved; paths still queued
// are dropped. quit_ is set under the lock so that the worker cannot miss it between testing its
// condition and going to sleep.
TrackInfoStore::~TrackInfoStore() {
    {
        std::lock_guard guard(lock_);
        quit_ = true;
    }
    wake_.notify_one();
    worker_.join();
}

QByteArray TrackInfoStore::DefaultCacheDir() {
    return QFile::encodeName(QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) + "/corvanel");
}

std::optional<TrackInfo> TrackInfoStore::Find(const QByteArray& path) const {
    std::lock_guard guard(lock_);
    const auto found = known_.constFind(path);
    if (found != known_.constEnd()) return *found;
    const auto unreadable = unreadable_.constFind(path);
    if (unreadable != unreadable_.constEnd()) return TrackInfo{false, {}, {}, *unreadable};
    if (absent_.contains(AbsentKey(path))) return TrackInfo{false, {}, {}, NotThere()};
    return std::nullopt;
}

std::optional<FileFacts> TrackInfoStore::FactsOf(const QByteArray& path) const {
    const std::optional<TrackInfo> info = Find(path);
    if (!info) return std::nullopt;
    // Empty facts, not nullopt: ShownRows asks again for a path without facts, and a file that
    // failed would be requested at each repaint.
    if (!info->readable) return FileFacts{};
    const TrackTags& tags = info->tags;
    return FileFacts{tags.title,       tags.artist, tags.album,    tags.albumArtist, tags.genre,
                     tags.trackNumber, tags.year,   tags.lengthMs, info->coverPath};
}

// Urgent paths go to the front in the order given: with a, b, c waiting, an urgent c, d makes the
// queue c, d, a, b. Others join the back unless they already wait.
void TrackInfoStore::Request(const std::vector<QByteArray>& paths, bool urgent) {
    bool drained = false;
    {
        std::lock_guard guard(lock_);
        std::vector<QByteArray> first;
        QSet<QByteArray> moved;
        for (const QByteArray& path : paths) {
            if (path.isEmpty() || IsAddress(path) || known_.contains(path) || unreadable_.contains(path) ||
                absent_.contains(AbsentKey(path)))
                continue;
            if (urgent) {
                // Moved to the front even when it waits further back; named
                // twice, it is moved once.
                if (moved.contains(path)) continue;
                moved.insert(path);
                // The erase needs the path to be in queue_. One already moved to `first` is still
                // in queued_ but no longer in queue_, and erasing end() is undefined.
                if (queued_.contains(path)) queue_.erase(std::find(queue_.begin(), queue_.end(), path));
                first.push_back(path);
            } else if (!queued_.contains(path)) {
                queue_.push_back(path);
            }
            queued_.insert(path);
        }
        queue_.insert(queue_.begin(), first.begin(), first.end());
        // Nothing to read: the asker hears so as if it had been read.
        drained = queue_.empty() && told_.empty() && !reading_;
    }
    // Queued, so that a Drained handler that calls Request again, as ShownRows does, runs from the
    // event loop and does not recurse through a long list of known files.
    if (drained) QMetaObject::invokeMethod(this, &KnownTracks::Drained, Qt::QueuedConnection);
    else wake_.notify_one();
}

// The new fallback charset must be set before this call, since LoadCache asks for it. Waiting
// paths stay queued and are read in the new charset.
void TrackInfoStore::ReadAgain() {
    {
        std::lock_guard guard(lock_);
        known_.clear();
        unreadable_.clear();
        absent_.clear();
        reload_ = true;
        ++charsetChanges_;
    }
    wake_.notify_one();
    // Emitted with the lock released: a handler may call Find or Request, which take the same
    // non-recursive mutex.
    emit Forgotten();
}

void TrackInfoStore::Announce() {
    std::vector<QByteArray> told;
    bool drained = false;
    {
        std::lock_guard guard(lock_);
        // Leaves told_ empty, so the next file read posts a new Announce. One still being read
        // holds Drained back until that later call.
        told.swap(told_);
        drained = queue_.empty() && !reading_;
    }
    for (const QByteArray& path : told) emit Known(path);
    if (drained) emit Drained();
}

void TrackInfoStore::LoadCache() {
    cacheFile_ = CacheFileFor(cacheDir_, FallbackCharset());
    QFile file(cacheFile_);
    cache_ = file.open(QIODevice::ReadOnly) ? ParseTagCache(file.readAll()) : TagCache();
    // A damaged cache is written anew from what is read this time.
    cacheChanged_ = cache_.isEmpty() && file.size() > 0;
}

void TrackInfoStore::Run() {
    LoadCache();
    for (;;) {
        QByteArray path;
        int changesAtRead = 0;
        {
            std::unique_lock guard(lock_);
            if (reload_) {
                // Cleared before the load, so that a ReadAgain arriving meanwhile sets it again
                // and gets another pass.
                reload_ = false;
                guard.unlock();
                // Must come before LoadCache, which replaces both the entries and the file name
                // they belong to.
                if (cacheChanged_) SaveCache();
                LoadCache();
                guard.lock();
            }
            // Kept once reading rests a while: a long list is asked for a
            // part at a time, and the whole cache is not written between parts.
            if (queue_.empty() && cacheChanged_ && !quit_ &&
                !wake_.wait_for(guard, kSaveAfterRest, [this] { return quit_ || reload_ || !queue_.empty(); })) {
                guard.unlock();
                SaveCache();
                guard.lock();
            }
            wake_.wait(guard, [this] { return quit_ || reload_ || !queue_.empty(); });
            if (reload_ && !quit_) continue;
            if (quit_) break;
            path = queue_.front();
            queue_.pop_front();
            queued_.remove(path);
            // Set under the same lock that empties the queue; otherwise Drained could be emitted
            // while this file is still outstanding.
            reading_ = true;
            changesAtRead = charsetChanges_;
        }
        const TrackInfo info = Read(path);
        bool first = false;
        {
            std::lock_guard guard(lock_);
            reading_ = false;
            if (changesAtRead != charsetChanges_) {
                // Read in the charset just left: read again.
                queue_.push_front(path);
                queued_.insert(path);
                continue;
            }
            if (info.readable) known_.insert(path, info);
            else if (info.error == NotThere()) absent_.insert(AbsentKey(path));
            else unreadable_.insert(path, info.error);
            // A told_ that is not empty has an Announce on its way already, which will take this
            // path along.
            first = told_.empty();
            told_.push_back(path);
        }
        if (first) QMetaObject::invokeMethod(this, &TrackInfoStore::Announce, Qt::QueuedConnection);
    }
    if (cacheChanged_) SaveCache();
}

TrackInfo TrackInfoStore::Read(const QByteArray& path) {
    const QFileInfo file(QFile::decodeName(path));
    // A directory counts as not there too.
    if (!file.isFile()) return {false, {}, {}, NotThere()};
    // Taken before the tags are read: if the file changes during the read, the entry carries the
    // old size or time and fails the comparison next time.
    const qint64 size = file.size();
    const qint64 modified = file.lastModified().toMSecsSinceEpoch();
    // An entry whose picture has since been deleted does not count either, so that the cover is
    // looked for anew.
    const auto cached = cache_.constFind(path);
    if (cached != cache_.constEnd() && cached->size == size && cached->modifiedMs == modified &&
        (cached->info.coverPath.isEmpty() || QFileInfo::exists(QFile::decodeName(cached->info.coverPath)))) {
        return cached->info;
    }
    const TagReading reading = ReadTrackTags(path);
    TrackInfo info;
    info.readable = reading.tags.has_value();
    if (reading.tags) info.tags = *reading.tags;
    info.error = reading.error;
    if (info.readable) info.coverPath = FindCoverArt(path, cacheDir_ + "/covers");
    // Failures are kept as well, so an unreadable file is not opened again until its size or time
    // changes.
    cache_.insert(path, {size, modified, info});
    cacheChanged_ = true;
    return info;
}

void TrackInfoStore::SaveCache() {
    // Cleared even if the save fails: a folder that cannot be written is not tried again until the
    // cache next changes.
    cacheChanged_ = false;
    if (cacheDir_.isEmpty() || !QDir().mkpath(QFile::decodeName(cacheDir_))) return;
    // QSaveFile writes to a temporary file and replaces the old cache only on commit, so an
    // interrupted save leaves the former one whole.
    QSaveFile file(cacheFile_);
    if (file.open(QIODevice::WriteOnly)) {
        file.write(FormatTagCache(cache_));
        file.commit();
    }
}
