#include "model/cue_part.h"

QString CuePartText(const CuePart& part) {
    QString text = part.Title.isEmpty() ? QString::asprintf("Track %02d", part.Number) : part.Title;
    if (!part.Performer.isEmpty()) text = part.Performer + " - " + text;
    if (!part.Problem.isEmpty()) text += " (" + part.Problem + ")";
    return text;
}
