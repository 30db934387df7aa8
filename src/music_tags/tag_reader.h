#pragma once
// Reads a file's tags (ID3v1, ID3v2.2-2.4, APE, Vorbis comments, MP4) and
// its length with TagLib, without decoding the audio. Safe to call on any
// thread; the file is only read.
#include <QByteArray>
#include <QString>
#include <optional>

#include "music_tags/track_tags.h"

struct TagReading {
    std::optional<TrackTags> tags;  // nothing when the file is no audio TagLib knows
    QString error;                  // why, then
};

// PATH in the file system's bytes, so that names that are not UTF-8 are read
// as they are spelt on disk.
TagReading ReadTrackTags(const QByteArray& path);

// The same from BYTES held in memory; NAME's extension picks the format as a
// file's would.
TagReading ReadTrackTagsOf(const QByteArray& bytes, const QByteArray& name);
