// skingen: draws every picture of the skin into a folder.
//   skingen <folder>                  write the PNG files
//   skingen <folder> --preview <file>  also write a composed preview picture
//   skingen --desktop-icons <folder>   the program icon for the desktop's icon theme

#include "desktop_icons.h"
#include "preview.h"
#include "skin_set.h"

#include <QGuiApplication>

#include <cstdio>

int main(int argc, char** argv) {
    // Drawing needs no screen; the offscreen widgets keeps the output
    // independent of the desktop the tool runs on.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 3 && args[1] == "--desktop-icons") {
        QString error;
        if (!skingen::writeDesktopIcons(args[2], "org.corvanel.Player", &error)) {
            std::fprintf(stderr, "skingen: %s\n", qPrintable(error));
            return 1;
        }
        return 0;
    }
    if (args.size() != 2 && !(args.size() == 4 && args[2] == "--preview")) {
        std::fprintf(stderr, "usage: skingen <folder> [--preview <file>] | skingen --desktop-icons <folder>\n");
        return 1;
    }
    const std::vector<skingen::SkinPicture> set = skingen::skinPictures();
    QString error;
    if (!skingen::writeSkin(set, args[1], &error)) {
        std::fprintf(stderr, "skingen: %s\n", qPrintable(error));
        return 1;
    }
    if (args.size() == 4 && !skingen::composePreview(set).save(args[3], "png")) {
        std::fprintf(stderr, "skingen: cannot write %s\n", qPrintable(args[3]));
        return 1;
    }
    std::printf("skingen: %zu pictures written to %s\n", set.size(), qPrintable(args[1]));
    return 0;
}
