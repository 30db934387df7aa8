#pragma once
// The file that keeps what was read of each track between runs, keyed by
// path, size and modification time. Its content ends in a hash of the rest:
// a file that was cut, changed or written by another version is dropped
// whole, never half trusted.
#include <QByteArray>
#include <QHash>

#include "tag_cache/track_info.h"

struct CachedTrack {
    qint64 size = 0;
    qint64 modifiedMs = 0;
    TrackInfo info;
    bool operator==(const CachedTrack&) const = default;
};

using TagCache = QHash<QByteArray, CachedTrack>;

QByteArray FormatTagCache(const TagCache& cache);
// Empty for content that is not a whole cache of this version.
TagCache ParseTagCache(const QByteArray& content);
