#pragma once
// One entry of a playlist as its format writes it, turned into what a track
// is: a file path as the file system's bytes, or a stream address.
#include <QByteArray>
#include <optional>
#include <vector>

enum class EntryForm {
    PathOrUri,  // M3U, PLS, plain: a path, a file:// URI or an address
    Uri,        // XSPF: always a URI, relative ones percent-encoded too
};

// Nothing when the entry names no accepted audio file and no stream.
std::optional<QByteArray> ResolveEntry(const QByteArray& raw, const QByteArray& folder, EntryForm form);

// Collects resolved entries and counts the ones left out.
struct EntryCollector {
    QByteArray folder;
    EntryForm form = EntryForm::PathOrUri;
    std::vector<QByteArray>* entries = nullptr;
    int* skipped = nullptr;
    void Add(const QByteArray& raw) const;
};
