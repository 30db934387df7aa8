/*
 * Gathers the finished skin pictures under their file names and writes them out as PNG files.
 * skinPictures() builds the whole set on each call; the caller then hands it to findPicture() or
 * writeSkin(), and nothing is kept in between. Both go by name, so names must stay unique.
 */
#include "skin_set.h"

#include "bar_pictures.h"
#include "icon_pictures.h"
#include "panel_pictures.h"
#include "strip_pictures.h"
#include "window_skin.h"

#include <QDir>
#include <QImageWriter>

namespace skingen {

std::vector<SkinPicture> skinPictures() {
    // Image2 and Image1 come from separate windowPlate() calls, so they meet at the seam only
    // while it draws the same plate each time. Image3 and Image43 are one drawing under two names.
    std::vector<SkinPicture> set = {
        {"Image2", upperHalf()},
        {"Image1", lowerHalf()},
        {"Image3", barThumb(ThumbLook::Normal)},
        {"Image4", barThumb(ThumbLook::Hot)},
        {"Image5", barThumb(ThumbLook::Pressed)},
        {"Image43", barThumb(ThumbLook::Normal)},
        {"Image6", seekTrack()},
        {"Image42", volumeTrack()},
        {"Image7", stationSymbol()},
        {"Image9", muteButton(true)},
        {"Image10", muteButton(false)},
        {"Image14", closeButton(true)},
        {"Image15", closeButton(false)},
        {"Image17", minimiseButton(true)},
        {"Image18", minimiseButton(false)},
        {"Image19", balanceStep(StepDirection::Left, StepLook::Pressed)},
        {"Image20", balanceStep(StepDirection::Right, StepLook::Pressed)},
        {"Image21", balanceStep(StepDirection::Left, StepLook::Normal)},
        {"Image22", balanceStep(StepDirection::Right, StepLook::Normal)},
        {"Image23", balanceStep(StepDirection::Left, StepLook::Hot)},
        {"Image24", balanceStep(StepDirection::Right, StepLook::Hot)},
        {"Image25", presetPlate(false)},
        {"Image26", presetPlate(false)},
        {"Image27", presetPlate(false)},
        {"Image30", presetPlate(false)},
        {"Image28", presetPlate(true)},
        {"Image29", presetPlate(false)},
        {"Image33", stateIndicator(StateLook::Play)},
        {"Image34", stateIndicator(StateLook::Pause)},
        {"Image35", stateIndicator(StateLook::Stop)},
        {"Image36", stateIndicator(StateLook::BufferFilled)},
        {"Image37", stateIndicator(StateLook::BufferLow)},
        {"Image38", stateIndicator(StateLook::Connecting)},
        {"Image40", loopSwitch(true)},
        {"Image41", loopSwitch(false)},
        {"ImageBack", equalizerBackground()},
        {"PaintEqGraph", equalizerFirstLook()},
        {"RxThumbV", levelKnobVertical()},
        {"RxThumbH", levelKnobHorizontal()},
        {"Corvanel", programIcon16()},
        {"Corvanel32", programIcon32()},
    };
    // Padded to two digits: 3 gives ImageList1_03.
    for (int i = 0; i < kTrayPictureCount; ++i)
        set.push_back({QStringLiteral("ImageList1_%1").arg(i, 2, 10, QChar('0')), trayPicture(i)});
    return set;
}

QImage findPicture(const std::vector<SkinPicture>& set, const QString& name) {
    // Exact, case-sensitive match; the first of two equal names would win.
    for (const SkinPicture& pic : set)
        if (pic.name == name) return pic.image;
    return {};
}

// error must point to a string and is set only on failure. The first failure ends the run, leaving
// the files already written.
bool writeSkin(const std::vector<SkinPicture>& set, const QString& dir, QString* error) {
    // Succeeds for an existing folder too, so a rerun overwrites its pictures.
    if (!QDir().mkpath(dir)) {
        *error = QStringLiteral("cannot create %1").arg(dir);
        return false;
    }
    for (const SkinPicture& pic : set) {
        const QString path = QDir(dir).filePath(pic.name + ".png");
        QImageWriter writer(path, "png");
        // The two-argument arg() fills both places in one pass, so a "%2" within the path stays as
        // it is.
        if (!writer.write(pic.image)) {
            *error = QStringLiteral("%1: %2").arg(path, writer.errorString());
            return false;
        }
    }
    return true;
}

}  // namespace skingen
