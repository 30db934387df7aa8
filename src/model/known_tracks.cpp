/*
 * Names a track from its tags, and tells a file path from an address by the "://" within it.
 */
#include "model/known_tracks.h"

QString ArtistTitle(const FileFacts& facts) {
    if (facts.Title.isEmpty()) return {};
    if (facts.Artist.isEmpty()) return facts.Title;
    return facts.Artist + " - " + facts.Title;
}

bool IsReadableName(const QByteArray& name) { return !name.isEmpty() && !name.contains("://"); }

KnownTracks::~KnownTracks() = default;
