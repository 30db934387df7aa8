#pragma once
// What is known of a file without playing it: its tags and length, and the
// picture that stands for it.
#include <QByteArray>
#include <QString>

#include "music_tags/track_tags.h"

struct TrackInfo {
    bool readable = false;  // false: the tags could not be read, for `error`
    TrackTags tags;
    QByteArray coverPath;  // an image file, empty when there is none
    QString error;
    bool operator==(const TrackInfo&) const = default;
};
