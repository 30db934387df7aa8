/*
 * Picks one picture out of a music file's tags with TagLib. ReadEmbeddedPicture opens the file,
 * finds its concrete type by dynamic_cast and turns that format's pictures into Candidates. Choose
 * then applies the size limit and the preference for a front cover, and MimeOf settles the type.
 * Failures along the way end in nullopt, without a reason.
 */
#include "music_tags/embedded_picture.h"

#include <taglib/attachedpictureframe.h>
#include <taglib/fileref.h>
#include <taglib/flacfile.h>
#include <taglib/flacpicture.h>
#include <taglib/id3v2tag.h>
#include <taglib/mp4file.h>
#include <taglib/mpegfile.h>
#include <taglib/opusfile.h>
#include <taglib/vorbisfile.h>
#include <taglib/xiphcomment.h>

#include "music_tags/tag_text_hooks.h"

namespace {

// TagLib's byte vectors share their data: a copy costs a reference.
struct Candidate {
    TagLib::ByteVector data;
    TagLib::String mime;
    bool front = false;
};

// The declared type counts only if it starts with image/ once lowercased, so IMAGE/PNG gives
// image/png. An empty one, or a bare PNG, falls through to the data's leading bytes. The result is
// empty when those match nothing either.
QByteArray MimeOf(const TagLib::String& declared, const TagLib::ByteVector& data) {
    QByteArray mime = QByteArray::fromStdString(declared.to8Bit(true)).toLower();
    if (mime.startsWith("image/")) return mime;
    if (data.startsWith("\xFF\xD8")) return "image/jpeg";
    if (data.startsWith("\x89PNG")) return "image/png";
    if (data.startsWith("RIFF") && data.mid(8, 4) == "WEBP") return "image/webp";
    return {};
}

std::optional<EmbeddedPicture> Choose(const std::vector<Candidate>& candidates, qsizetype maxBytes) {
    const Candidate* chosen = nullptr;
    for (const Candidate& c : candidates) {
        if (c.data.isEmpty() || static_cast<qsizetype>(c.data.size()) > maxBytes) continue;
        // The first usable picture is taken, and only a front cover may replace one that is not.
        // Of back, front, front the second wins. As oversized pictures are skipped above, a
        // smaller back cover can win over a front cover beyond the limit.
        if (!chosen || (c.front && !chosen->front)) chosen = &c;
    }
    if (!chosen) return std::nullopt;
    // This constructor copies the bytes, so the result stays valid after the TagLib file is gone.
    EmbeddedPicture picture{QByteArray(chosen->data.data(), static_cast<qsizetype>(chosen->data.size())),
                            MimeOf(chosen->mime, chosen->data)};
    if (picture.mimeType.isEmpty()) return std::nullopt;
    return picture;
}

// Serves FLAC, Vorbis and Opus alike, as TagLib hands out the pictures of all three as
// FLAC::Picture.
std::vector<Candidate> FlacPictures(const TagLib::List<TagLib::FLAC::Picture*>& pictures) {
    std::vector<Candidate> found;
    for (const TagLib::FLAC::Picture* p : pictures) {
        found.push_back({p->data(), p->mimeType(), p->type() == TagLib::FLAC::Picture::FrontCover});
    }
    return found;
}

}  // namespace

std::optional<EmbeddedPicture> ReadEmbeddedPicture(const QByteArray& path, qsizetype maxBytes) {
    InstallTagTextHooks();
    // False skips the audio properties, which a picture does not need. REF owns the file, so the
    // pointers taken from it below hold only while REF lives.
    TagLib::FileRef ref(path.constData(), false);
    if (ref.isNull()) return std::nullopt;
    TagLib::File* file = ref.file();
    if (auto* mpeg = dynamic_cast<TagLib::MPEG::File*>(file)) {
        if (!mpeg->hasID3v2Tag()) return std::nullopt;
        std::vector<Candidate> found;
        for (TagLib::ID3v2::Frame* frame : mpeg->ID3v2Tag()->frameList("APIC")) {
            auto* apic = dynamic_cast<TagLib::ID3v2::AttachedPictureFrame*>(frame);
            if (!apic) continue;
            found.push_back(
                {apic->picture(), apic->mimeType(), apic->type() == TagLib::ID3v2::AttachedPictureFrame::FrontCover});
        }
        return Choose(found, maxBytes);
    }
    if (auto* flac = dynamic_cast<TagLib::FLAC::File*>(file))
        return Choose(FlacPictures(flac->pictureList()), maxBytes);
    if (auto* vorbis = dynamic_cast<TagLib::Ogg::Vorbis::File*>(file)) {
        if (!vorbis->tag()) return std::nullopt;
        return Choose(FlacPictures(vorbis->tag()->pictureList()), maxBytes);
    }
    if (auto* opus = dynamic_cast<TagLib::Ogg::Opus::File*>(file)) {
        if (!opus->tag()) return std::nullopt;
        return Choose(FlacPictures(opus->tag()->pictureList()), maxBytes);
    }
    if (auto* mp4 = dynamic_cast<TagLib::MP4::File*>(file)) {
        if (!mp4->tag() || !mp4->tag()->contains("covr")) return std::nullopt;
        const TagLib::MP4::CoverArtList covers = mp4->tag()->item("covr").toCoverArtList();
        std::vector<Candidate> found;
        // No picture is marked as front here, so Choose takes the first that fits; the empty type
        // leaves MimeOf to go by the data.
        for (const TagLib::MP4::CoverArt& cover : covers) found.push_back({cover.data(), {}, false});
        return Choose(found, maxBytes);
    }
    return std::nullopt;
}
