// Arbitrary bytes as a playlist file chosen with Load. Beyond not crashing,
// every entry read must be a track the player can keep: an accepted audio
// file's absolute path or a stream address, without a line break; and
// saving the entries as M3U or PLS and reading them back gives them again.
#include <QByteArray>
#include <cstdint>
#include <cstdlib>

#include "accepted_names/accepted_audio.h"
#include "playlist_formats/playlist_reader.h"
#include "playlist_formats/playlist_writer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray content(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const std::optional<PlaylistEntries> list = ReadPlaylist(content, "/lists");
    if (!list) return 0;
    if (list->skipped < 0) abort();
    for (const QByteArray& e : list->entries) {
        if (e.contains('\r') || e.contains('\n') || e.contains('\0')) abort();
        if (!IsStreamAddress(e) && !(e.startsWith('/') && IsAcceptedAudioName(e))) abort();
    }
    for (PlaylistFormat f : {PlaylistFormat::M3u, PlaylistFormat::Pls}) {
        const std::optional<PlaylistEntries> back = ReadPlaylist(FormatPlaylist(f, list->entries, "/cwd"), "/other");
        if (!back || back->entries != list->entries || back->skipped != 0) abort();
    }
    return 0;
}
