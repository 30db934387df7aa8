/*
 * Gets a picture file for a track, from the track itself or from its folder. FindCoverArt names
 * the cached copy by the SHA-1 of the picture's bytes, so tracks with the same picture and type
 * share one file; when there is no usable embedded picture or the copy cannot be written, it falls
 * back to CoverBesideFile, which ranks the folder's image names.
 */
#include "cover_art/cover_art.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <array>

#include "music_tags/embedded_picture.h"

namespace {

// In order of preference.
constexpr std::array<const char*, 4> kCoverWords = {"cover", "folder", "front", "album"};
constexpr std::array<const char*, 4> kImageSuffixes = {"jpg", "jpeg", "png", "webp"};

// How well NAME says it is the cover: lower is better, -1 not at all.
int Rank(const QString& name) {
    const QFileInfo info(name);
    const QString suffix = info.suffix().toLower();
    bool image = false;
    for (const char* s : kImageSuffixes) image = image || suffix == QLatin1String(s);
    const QString base = info.completeBaseName().toLower();
    if (!image || base.contains(QLatin1String("back"))) return -1;
    // The earliest word in the list decides, wherever it stands in the name: "front-cover.jpg"
    // ranks 0 for cover, not 2 for front.
    for (size_t i = 0; i < kCoverWords.size(); ++i)
        if (base.contains(QLatin1String(kCoverWords[i]))) return static_cast<int>(i);
    return -1;
}

// Any type other than PNG and WebP is given the jpg ending.
QByteArray SuffixFor(const QByteArray& mime) {
    if (mime == "image/png") return "png";
    if (mime == "image/webp") return "webp";
    return "jpg";
}

}  // namespace

QByteArray CoverBesideFile(const QByteArray& path) {
    const QString folder = QFileInfo(QFile::decodeName(path)).absolutePath();
    QString best;
    int bestRank = -1;
    // Sorted by name, so of two names equal in rank and length the first stays: "folder.jpg"
    // before "folder.png".
    for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Readable, QDir::Name)) {
        const int rank = Rank(name);
        if (rank < 0) continue;
        // The plainest name of the best word: "cover.jpg" before "cover-small.jpg".
        if (bestRank < 0 || rank < bestRank || (rank == bestRank && name.size() < best.size())) {
            best = name;
            bestRank = rank;
        }
    }
    return best.isEmpty() ? QByteArray() : QFile::encodeName(folder + '/' + best);
}

QByteArray FindCoverArt(const QByteArray& path, const QByteArray& cacheDir) {
    if (const std::optional<EmbeddedPicture> picture = ReadEmbeddedPicture(path, kMaxCoverBytes)) {
        const QByteArray name = QCryptographicHash::hash(picture->data, QCryptographicHash::Sha1).toHex() + '.' +
                                SuffixFor(picture->mimeType);
        const QString target = QFile::decodeName(cacheDir) + '/' + QString::fromLatin1(name);
        if (QFileInfo::exists(target)) return QFile::encodeName(target);
        // QSaveFile puts the target in place only at commit, so a write that breaks off leaves no
        // partial file for the exists check above to accept later.
        QSaveFile file(target);
        if (QDir().mkpath(QFile::decodeName(cacheDir)) && file.open(QIODevice::WriteOnly) &&
            file.write(picture->data) == picture->data.size() && file.commit())
            return QFile::encodeName(target);
    }
    return CoverBesideFile(path);
}
