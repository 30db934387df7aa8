/*
 * Turns a TagCache into one byte string and back. Both directions go through the pair of stream
 * operators, so these must name the same fields in the same order. FormatTagCache writes a marker,
 * the version, the entry count and the entries, then appends a SHA-1 of them all; ParseTagCache
 * checks the hash before it reads anything else and gives an empty cache at the first mismatch.
 */
#include "tag_cache/tag_cache_file.h"

#include <QCryptographicHash>
#include <QDataStream>
#include <QIODevice>

namespace {

constexpr char kMagic[] = "CORVANEL-TAGS";
// Must change with the fields below: an older file's hash still matches, so only this number keeps
// its bytes from landing in the wrong fields.
constexpr qint32 kVersion = 1;
constexpr int kHashBytes = 20;  // SHA-1

QDataStream& operator<<(QDataStream& out, const CachedTrack& t) {
    const TrackTags& g = t.info.tags;
    return out << t.size << t.modifiedMs << t.info.readable << t.info.error << t.info.coverPath << g.title << g.artist
               << g.album << g.albumArtist << g.genre << qint32(g.trackNumber) << qint32(g.year) << g.lengthMs;
}

QDataStream& operator>>(QDataStream& in, CachedTrack& t) {
    TrackTags& g = t.info.tags;
    qint32 track = 0;
    qint32 year = 0;
    in >> t.size >> t.modifiedMs >> t.info.readable >> t.info.error >> t.info.coverPath >> g.title >> g.artist >>
        g.album >> g.albumArtist >> g.genre >> track >> year >> g.lengthMs;
    g.trackNumber = track;
    g.year = year;
    return in;
}

}  // namespace

QByteArray FormatTagCache(const TagCache& cache) {
    QByteArray payload;
    {
        QDataStream out(&payload, QIODevice::WriteOnly);
        out.setVersion(QDataStream::Qt_6_0);
        // The terminating zero is written too, 14 bytes in all, and the parser compares the same
        // 14.
        out.writeRawData(kMagic, sizeof kMagic);
        out << kVersion << qint64(cache.size());
        for (auto it = cache.begin(); it != cache.end(); ++it) out << it.key() << it.value();
    }
    return payload + QCryptographicHash::hash(payload, QCryptographicHash::Sha1);
}

TagCache ParseTagCache(const QByteArray& content) {
    if (content.size() < kHashBytes) return {};
    const QByteArray payload = content.first(content.size() - kHashBytes);
    if (QCryptographicHash::hash(payload, QCryptographicHash::Sha1) != content.right(kHashBytes)) return {};
    QDataStream in(payload);
    in.setVersion(QDataStream::Qt_6_0);
    char magic[sizeof kMagic] = {};
    qint32 version = 0;
    qint64 count = 0;
    if (in.readRawData(magic, sizeof magic) != sizeof magic ||
        QByteArray(magic, sizeof magic) != QByteArray(kMagic, sizeof kMagic))
        return {};
    in >> version >> count;
    if (version != kVersion || count < 0) return {};
    TagCache cache;
    // The count comes from the file, so the stream's status also ends the loop once the data runs
    // out.
    for (qint64 i = 0; i < count && in.status() == QDataStream::Ok; ++i) {
        QByteArray path;
        CachedTrack track;
        in >> path >> track;
        if (in.status() == QDataStream::Ok) cache.insert(path, track);
    }
    if (in.status() != QDataStream::Ok || !in.atEnd()) return {};
    return cache;
}
