/*
 * Writes a PNG for each listed size and then one SVG, creating directories as needed and stopping
 * at the first failure.
 */
#include "desktop_icons.h"

#include "icon_pictures.h"

#include <QDir>
#include <QFile>

namespace skingen {

// Sets error only on failure, through an unchecked pointer; files already written stay on disk.
bool writeDesktopIcons(const QString& folder, const QString& name, QString* error) {
    for (int size : kDesktopIconSizes) {
        const QString dir = QStringLiteral("%1/%2x%2/apps").arg(folder).arg(size);
        const QString file = dir + "/" + name + ".png";
        if (!QDir().mkpath(dir) || !programIcon(size).save(file, "png")) {
            *error = "cannot write " + file;
            return false;
        }
    }
    const QString dir = folder + "/scalable/apps";
    QFile svg(dir + "/" + name + ".svg");
    const QByteArray text = programIconSvg();
    // A short write counts as a failure too.
    if (!QDir().mkpath(dir) || !svg.open(QIODevice::WriteOnly) || svg.write(text) != text.size()) {
        *error = "cannot write " + svg.fileName();
        return false;
    }
    return true;
}

}  // namespace skingen
