#pragma once
// What a file's tags and stream say about the track, read without playing it.
#include <QString>

struct TrackTags {
    QString title;
    QString artist;
    QString album;
    QString albumArtist;
    QString genre;
    int trackNumber = 0;  // 0: none
    int year = 0;         // 0: none
    qint64 lengthMs = 0;  // 0: unknown

    bool operator==(const TrackTags&) const = default;
};
