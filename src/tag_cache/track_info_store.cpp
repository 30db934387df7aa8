#include "tag_cache/track_info_store.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

#include "cover_art/cover_art.h"
#include "music_tags/tag_reader.h"

namespace {

constexpr const char* kCacheFile = "/tags.cache";

bool IsAddress(const QByteArray& path) { return path.contains("://"); }

}  // namespace

TrackInfoStore::TrackInfoStore(QByteArray cacheDir, QObject* parent)
    : KnownTracks(parent), cacheDir_(std::move(cacheDir)), worker_([this] { Run(); }) {}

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
    if (found == known_.constEnd()) return std::nullopt;
    return *found;
}

std::optional<FileFacts> TrackInfoStore::FactsOf(const QByteArray& path) const {
    const std::optional<TrackInfo> info = Find(path);
    if (!info) return std::nullopt;
    if (!info->readable) return FileFacts{};
    const TrackTags& tags = info->tags;
    return FileFacts{tags.title,       tags.artist, tags.album,    tags.albumArtist, tags.genre,
                     tags.trackNumber, tags.year,   tags.lengthMs, info->coverPath};
}

void TrackInfoStore::Request(const std::vector<QByteArray>& paths, bool urgent) {
    {
        std::lock_guard guard(lock_);
        std::vector<QByteArray> first;
        QSet<QByteArray> moved;
        for (const QByteArray& path : paths) {
            if (path.isEmpty() || IsAddress(path) || known_.contains(path)) continue;
            if (urgent) {
                // Moved to the front even when it waits further back; named
                // twice, it is moved once.
                if (moved.contains(path)) continue;
                moved.insert(path);
                if (queued_.contains(path)) queue_.erase(std::find(queue_.begin(), queue_.end(), path));
                first.push_back(path);
            } else if (!queued_.contains(path)) {
                queue_.push_back(path);
            }
            queued_.insert(path);
        }
        queue_.insert(queue_.begin(), first.begin(), first.end());
    }
    wake_.notify_one();
}

void TrackInfoStore::Run() {
    QFile file(QFile::decodeName(cacheDir_ + kCacheFile));
    if (file.open(QIODevice::ReadOnly)) cache_ = ParseTagCache(file.readAll());
    // A damaged cache is written anew from what is read this time.
    cacheChanged_ = cache_.isEmpty() && file.size() > 0;
    file.close();
    for (;;) {
        QByteArray path;
        {
            std::unique_lock guard(lock_);
            if (queue_.empty() && cacheChanged_ && !quit_) {
                guard.unlock();
                SaveCache();
                guard.lock();
            }
            wake_.wait(guard, [this] { return quit_ || !queue_.empty(); });
            if (quit_) break;
            path = queue_.front();
            queue_.pop_front();
            queued_.remove(path);
        }
        const TrackInfo info = Read(path);
        {
            std::lock_guard guard(lock_);
            known_.insert(path, info);
        }
        QMetaObject::invokeMethod(
            this, [this, path] { emit Known(path); }, Qt::QueuedConnection);
    }
    if (cacheChanged_) SaveCache();
}

TrackInfo TrackInfoStore::Read(const QByteArray& path) {
    const QFileInfo file(QFile::decodeName(path));
    if (!file.isFile()) return {false, {}, {}, QStringLiteral("the file is not there")};
    const qint64 size = file.size();
    const qint64 modified = file.lastModified().toMSecsSinceEpoch();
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
    cache_.insert(path, {size, modified, info});
    cacheChanged_ = true;
    return info;
}

void TrackInfoStore::SaveCache() {
    cacheChanged_ = false;
    if (cacheDir_.isEmpty() || !QDir().mkpath(QFile::decodeName(cacheDir_))) return;
    QSaveFile file(QFile::decodeName(cacheDir_ + kCacheFile));
    if (file.open(QIODevice::WriteOnly)) {
        file.write(FormatTagCache(cache_));
        file.commit();
    }
}
