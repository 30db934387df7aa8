// Arbitrary bytes as list-file content. Beyond not crashing, the reader
// must keep what a following save writes: formatting the entries and
// reading them back gives the same entries, none of them holding a line
// break or a NUL. The playlist, which takes content in the list file's own
// form over as it is, must hold the same entries as the reader gives, and
// save exactly what formatting them writes.
#include <QByteArray>
#include <cstdint>
#include <cstdlib>

#include "model/list_file_form.h"
#include "model/playlist.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray content(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const std::vector<QByteArray> entries = ParseListFile(content);
    qsizetype total = 0;
    for (const QByteArray& e : entries) {
        if (e.contains('\r') || e.contains('\n') || e.contains('\0')) abort();
        total += e.size();
    }
    if (total > content.size()) abort();
    if (ParseListFile(FormatListFile(entries)) != entries) abort();

    Playlist list;
    list.AssignListFile(content);
    if (list.Paths() != entries || list.ListFileContent() != FormatListFile(entries)) abort();
    return 0;
}
