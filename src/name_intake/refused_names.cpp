/*
 * Words refusals in two ways: RefusalLine gives one name with its reason, RefusedNamesText sums up
 * a batch without naming any. Both treat None like NotAudio, as the reason left when no other
 * applies.
 */
#include "name_intake/refused_names.h"

#include <algorithm>

#include "accepted_names/accepted_audio.h"

namespace {

// Enough to tell a name by; the rest of a name of megabytes is noise.
constexpr qsizetype kLineNameBytes = 300;

const char* LineReason(TRefusal why) {
    // Without a default label, a compiler's switch warnings can point out a new TRefusal value
    // that has no text here.
    switch (why) {
    case TRefusal::None:
    case TRefusal::NotAudio: break;
    case TRefusal::Unnamable: return "not a name a file can have";
    case TRefusal::OtherAddress: return "not a local file or a stream address";
    case TRefusal::Relative: return "not an absolute path";
    }
    return "not an audio file the player takes";
}

}  // namespace

QByteArray RefusalLine(const TRefusedName& refused) {
    QByteArray name = refused.Name.left(kLineNameBytes);
    // A name of 1000 bytes becomes its first 300 followed by "... (1000 bytes)".
    if (name.size() < refused.Name.size()) name += "... (" + QByteArray::number(refused.Name.size()) + " bytes)";
    return QByteArray(LineReason(refused.Why)) + ": " + name;
}

QString RefusedNamesText(const std::vector<TRefusal>& whys) {
    const int n = int(whys.size());
    if (n == 0) return {};
    const TRefusal first = whys.front();
    // A reason is given only when all share it: two Relative give "2 names skipped: not absolute
    // paths", one Relative and one Unnamable just "2 names skipped".
    if (!std::all_of(whys.begin(), whys.end(), [first](TRefusal w) { return w == first; }))
        return QString("%1 names skipped").arg(n);
    const QString count = n == 1 ? QString("1 name skipped: ") : QString("%1 names skipped: ").arg(n);
    switch (first) {
    case TRefusal::None:
    case TRefusal::NotAudio: break;
    case TRefusal::Unnamable: return count + (n == 1 ? "not a file name" : "not file names");
    case TRefusal::OtherAddress: return count + (n == 1 ? "not a local file or stream" : "not local files or streams");
    case TRefusal::Relative: return count + (n == 1 ? "not an absolute path" : "not absolute paths");
    }
    return SkippedNamesText(n);
}
