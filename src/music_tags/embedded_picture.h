#pragma once
// The picture a file carries in its tags: ID3v2 APIC, FLAC PICTURE, Vorbis
// and Opus METADATA_BLOCK_PICTURE, MP4 covr. The front cover where the file
// says which picture is which, else the first.
#include <QByteArray>
#include <optional>

struct EmbeddedPicture {
    QByteArray data;
    QByteArray mimeType;  // as the tag says, or guessed from the data
};

// Nothing when there is none, or when it is larger than MAX_BYTES: a
// picture that size is no cover worth keeping a copy of.
std::optional<EmbeddedPicture> ReadEmbeddedPicture(const QByteArray& path, qsizetype maxBytes);
