// Arbitrary bytes as a playlist file chosen with Load. Beyond not crashing,
// every entry read must be a track the player can keep: an accepted audio
// file's absolute path or a stream address, of a name a file can have, each
// with a title of plain text; and saving the entries as M3U or PLS and
// reading them back gives them and their titles again.
#include <QByteArray>
#include <cstdint>
#include <cstdlib>

#include "accepted_names/accepted_audio.h"
#include "name_intake/name_intake.h"
#include "playlist_formats/playlist_reader.h"
#include "playlist_formats/playlist_writer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray content(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const std::optional<PlaylistEntries> list = ReadPlaylist(content, "/lists");
    if (!list) return 0;
    if (list->titles.size() != list->entries.size()) abort();
    for (const QByteArray& e : list->entries) {
        if (IsUnnamable(e)) abort();
        if (!IsStreamAddress(e) && !(e.startsWith('/') && IsAcceptedAudioName(e))) abort();
    }
    for (const QString& t : list->titles)
        for (const QChar c : t)
            if (c.category() == QChar::Other_Control) abort();
    for (PlaylistFormat f : {PlaylistFormat::M3u, PlaylistFormat::Pls}) {
        const QByteArray saved = FormatPlaylist(f, list->entries, "/cwd", list->titles);
        const std::optional<PlaylistEntries> back = ReadPlaylist(saved, "/other");
        if (!back || back->entries != list->entries || !back->skipped.empty()) abort();
        // A row without a title is saved with its file name as the title.
        for (size_t i = 0; i < back->titles.size(); ++i)
            if (!list->titles[i].isEmpty() && back->titles[i] != list->titles[i]) abort();
    }
    return 0;
}
