/*
 * Walks the XSPF document token by token and gathers the text of each location found inside a
 * track. The collector is fed only after the whole document has parsed, so a false return leaves
 * its entries and skipped count untouched.
 */
#include <QXmlStreamReader>

#include "format_readers.h"

bool ReadXspf(const QByteArray& content, const EntryCollector& out) {
    QXmlStreamReader xml(content);
    if (!xml.readNextStartElement() || xml.name() != QLatin1String("playlist")) return false;
    std::vector<QByteArray> locations;
    // Starts at 1 because the root element has already been opened above.
    int depth = 1;
    bool inTrack = false;
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType t = xml.readNext();
        if (t == QXmlStreamReader::StartElement) {
            ++depth;
            if (xml.name() == QLatin1String("track")) {
                inTrack = true;
            } else if (inTrack && xml.name() == QLatin1String("location")) {
                locations.push_back(xml.readElementText(QXmlStreamReader::SkipChildElements).toUtf8());
                // readElementText has consumed the closing location tag, so the loop gets no
                // EndElement to balance the increment above.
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
    for (const QByteArray& l : locations) out.Add(l);
    return true;
}
