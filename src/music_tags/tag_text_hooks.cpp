/*
 * Two handlers pass the bytes TagLib would read as Latin-1 through DecodeTagText and return the
 * result as a TagLib string. They are registered for the whole process, so they also act on TagLib
 * parsing done by other code.
 */
#include "music_tags/tag_text_hooks.h"

#include <taglib/id3v1tag.h>
#include <taglib/id3v2tag.h>
#include <taglib/tstring.h>

#include <mutex>

#include "music_tags/tag_text.h"

namespace {

TagLib::String ToTagLib(const QString& text) { return TagLib::String(text.toStdWString()); }

// Borrows the bytes without copying; the view must not outlive DATA.
QByteArrayView View(const TagLib::ByteVector& data) { return {data.data(), static_cast<qsizetype>(data.size())}; }

class Id3v1Text : public TagLib::ID3v1::StringHandler {
public:
    TagLib::String parse(const TagLib::ByteVector& data) const override { return ToTagLib(DecodeTagText(View(data))); }
};

class Id3v2Latin1Text : public TagLib::ID3v2::Latin1StringHandler {
public:
    TagLib::String parse(const TagLib::ByteVector& data) const override { return ToTagLib(DecodeTagText(View(data))); }
};

}  // namespace

void InstallTagTextHooks() {
    static std::once_flag once;
    // Other threads arriving here wait until the first has finished, so none starts reading with
    // only one handler set.
    std::call_once(once, [] {
        // TagLib keeps the pointers for the life of the process.
        static const Id3v1Text id3v1;
        static const Id3v2Latin1Text id3v2;
        TagLib::ID3v1::Tag::setStringHandler(&id3v1);
        TagLib::ID3v2::Tag::setLatin1StringHandler(&id3v2);
    });
}
