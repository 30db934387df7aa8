#pragma once
// What is known of the tracks' files without playing them: tags, length and
// picture, as a reader of the files learns them. The readers that see only
// the model (the desktop's remote, the rows, the jump box) ask here and are
// told when a file's facts can be found; none of them waits on a file.
#include <QByteArray>
#include <QObject>
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

struct FileFacts {
    QString Title;
    QString Artist;
    QString Album;
    QString AlbumArtist;
    QString Genre;
    int TrackNumber = 0;   // 0: none
    int Year = 0;          // 0: none
    int64_t LengthMs = 0;  // 0: unknown
    QByteArray CoverPath;  // an image file; empty when there is none
    bool operator==(const FileFacts&) const = default;
};

// "Artist - Title", the title alone without an artist, empty without a
// title: how a track is named from its tags.
QString ArtistTitle(const FileFacts& facts);

class KnownTracks : public QObject {
    Q_OBJECT
public:
    explicit KnownTracks(QObject* parent = nullptr) : QObject(parent) {}
    ~KnownTracks() override;
    KnownTracks(const KnownTracks&) = delete;
    KnownTracks& operator=(const KnownTracks&) = delete;

    // What was read of PATH; nothing before Known(PATH). A file that could
    // not be read is known with empty facts.
    virtual std::optional<FileFacts> FactsOf(const QByteArray& path) const = 0;
    // Has PATHS read: URGENT ones (the rows being shown, the track opened)
    // before all that waits, the others after it.
    virtual void Request(const std::vector<QByteArray>& paths, bool urgent) = 0;
    // The way tag texts are read changed: what was known is dropped, and
    // Forgotten() tells those who showed it to ask again.
    virtual void ReadAgain() = 0;

signals:
    // PATH's facts can be found.
    void Known(const QByteArray& path);
    // Nothing asked for waits to be read: what asks in the background may
    // ask for more.
    void Drained();
    void Forgotten();
};
