/*
 * Reads an XSPF document in one pass, gathering the tracks first and handing them to the collector
 * only once the whole document has proved well formed. A refused document therefore adds nothing
 * to the list.
 */
#include <QXmlStreamReader>

#include "format_readers.h"

namespace {

// One track may name several locations; each becomes an entry of its own under the same title.
struct Track {
    std::vector<QByteArray> locations;
    QString title;
};

}  // namespace

bool ReadXspf(const QByteArray& content, const EntryCollector& out) {
    QXmlStreamReader xml(content);
    if (!xml.readNextStartElement() || xml.name() != QLatin1String("playlist")) return false;
    std::vector<Track> tracks;
    // Starts at 1 because the root's start tag is already read; its end tag brings the count to 0.
    int depth = 1;
    bool inTrack = false;
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType t = xml.readNext();
        if (t == QXmlStreamReader::StartElement) {
            ++depth;
            if (xml.name() == QLatin1String("track")) {
                inTrack = true;
                tracks.emplace_back();
            } else if (inTrack && xml.name() == QLatin1String("location")) {
                // readElementText also consumes the element's end tag, so the loop never sees it
                // and the depth has to be lowered by hand. Without that a good document would end
                // above 0 and be refused.
                tracks.back().locations.push_back(xml.readElementText(QXmlStreamReader::SkipChildElements).toUtf8());
                --depth;
            } else if (inTrack && xml.name() == QLatin1String("title")) {
                tracks.back().title = EntryTitle(xml.readElementText(QXmlStreamReader::SkipChildElements).toUtf8());
                --depth;
            }
        } else if (t == QXmlStreamReader::EndElement) {
            --depth;
            if (xml.name() == QLatin1String("track")) inTrack = false;
        }
    }
    // A broken document is refused whole: what came before the fault may
    // be a part of the list only.
    if (xml.hasError() || depth != 0) return false;
    for (const Track& track : tracks)
        for (const QByteArray& l : track.locations) out.Add(l, track.title);
    return true;
}
