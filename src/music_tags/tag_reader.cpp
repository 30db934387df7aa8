#include "music_tags/tag_reader.h"

#include <taglib/audioproperties.h>
#include <taglib/fileref.h>
#include <taglib/tag.h>
#include <taglib/tbytevectorstream.h>
#include <taglib/tpropertymap.h>

#include <algorithm>
#include <initializer_list>
#include <utility>

#include "music_tags/tag_text.h"
#include "music_tags/tag_text_hooks.h"

namespace {

// TagLib passes a UTF-16 text's lone surrogates on.
QString FromTagLib(const TagLib::String& text) { return CleanTagText(QString::fromStdWString(text.toWString())); }

// The first value under the first of KEYS that has one.
QString FirstValue(const TagLib::PropertyMap& properties, std::initializer_list<const char*> keys) {
    for (const char* key : keys) {
        const auto found = properties.find(key);
        if (found != properties.end() && !found->second.isEmpty()) return FromTagLib(found->second.front());
    }
    return {};
}

// Accurate reading walks a VBR MP3 without a Xing header to its end; a
// row's length is worth that, and it is read off the GUI thread.
constexpr auto kReadStyle = TagLib::AudioProperties::Accurate;

TagReading Read(const TagLib::FileRef& file) {
    if (file.isNull()) return {std::nullopt, QStringLiteral("no tags or audio that can be read")};
    TrackTags tags;
    if (const TagLib::Tag* tag = file.tag()) {
        tags.title = FromTagLib(tag->title());
        tags.artist = FromTagLib(tag->artist());
        tags.album = FromTagLib(tag->album());
        tags.genre = FromTagLib(tag->genre());
        tags.trackNumber = static_cast<int>(tag->track());
        tags.year = static_cast<int>(tag->year());
        // ffmpeg's APE keys beside the ones TagLib maps.
        const TagLib::PropertyMap properties = file.file()->properties();
        tags.albumArtist = FirstValue(properties, {"ALBUMARTIST", "ALBUM_ARTIST"});
        if (tags.year == 0) tags.year = FirstValue(properties, {"DATE"}).left(4).toInt();
    }
    const TagLib::AudioProperties* audio = file.audioProperties();
    // A forged header can make TagLib's length negative.
    if (audio && audio->sampleRate() > 0) tags.lengthMs = std::max(0, audio->lengthInMilliseconds());
    // TagLib goes by the extension: a text file named .mp3 is an MPEG file
    // without frames to it.
    if ((!audio || audio->sampleRate() <= 0) && tags == TrackTags{})
        return {std::nullopt, QStringLiteral("no audio that can be read")};
    return {tags, {}};
}

// Bytes in memory under a name, which is what TagLib tells the format by, as
// a file's.
class NamedStream : public TagLib::ByteVectorStream {
public:
    NamedStream(const TagLib::ByteVector& data, QByteArray name) : ByteVectorStream(data), name_(std::move(name)) {}
    TagLib::FileName name() const override { return name_.constData(); }

private:
    QByteArray name_;
};

}  // namespace

TagReading ReadTrackTags(const QByteArray& path) {
    InstallTagTextHooks();
    return Read(TagLib::FileRef(path.constData(), true, kReadStyle));
}

TagReading ReadTrackTagsOf(const QByteArray& bytes, const QByteArray& name) {
    InstallTagTextHooks();
    NamedStream named(TagLib::ByteVector(bytes.constData(), static_cast<unsigned>(bytes.size())), name);
    return Read(TagLib::FileRef(&named, true, kReadStyle));
}
