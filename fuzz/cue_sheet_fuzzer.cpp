// Arbitrary bytes as a cue sheet. Beyond not crashing, the tracks must be
// usable as ranges: a file index that exists (or -1), a start not below 0
// and an end after the start (or -1), and as many tracks as the parse of
// the same bytes gives again.
#include <QByteArray>
#include <cstdint>
#include <cstdlib>

#include "cue_sheets/cue_sheet.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray content(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const CueSheet sheet = ParseCueSheet(content);
    for (const CueTrack& t : sheet.tracks) {
        if (t.file < -1 || t.file >= static_cast<int>(sheet.files.size())) abort();
        if (t.start < 0 || (t.end != -1 && t.end <= t.start) || t.pregap < 0) abort();
        if (t.title.contains(QChar(0)) || t.performer.contains(QChar(0))) abort();
    }
    if (ParseCueSheet(content).tracks.size() != sheet.tracks.size()) abort();
    return 0;
}
