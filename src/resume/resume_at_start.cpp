// Resuming where the user left off: with the choice on, the close keeps the
// current track, its place and whether it played, paused or stood still,
// and the next start plays on from there instead of the list's first track.
// Anything stale (the row gone, another file in it, the file missing) gives
// the usual start.
#include <QFileInfo>
#include <QObject>

#include "app/unit1.h"
#include "model/player_state.h"
#include "widgets/ini_file.h"
#include "xaudio/xaudio_player.h"

namespace {
const QString kSection = QStringLiteral("Resume");
}  // namespace

void TForm1::AddResumeItem() {
    ResumeAtStart1 = RxPopupMenu2->Add(new TMenuItem(this, "Resume at Start"));
    ResumeAtStart1->OnClick = [this](TObject*) { ResumeAtStart1->SetChecked(!ResumeAtStart1->Checked()); };
}

void TForm1::ReadResumeSettings(const TIniFile& ini) {
    ResumeAtStart1->SetChecked(ini.ReadBool(kSection, "On", false));
}

void TForm1::WriteResumeSettings(TIniFile& ini) const {
    const bool on = ResumeAtStart1->Checked();
    // A file that never had the choice on keeps the keys it always had.
    if (!on && !ini.HasKey(kSection, "On")) return;
    ini.WriteBool(kSection, "On", on);
    const int row = TrackPaths.Current();
    const bool kept = on && row >= 0 && State->HasTrack();
    ini.WriteInteger(kSection, "Row", kept ? row : -1);
    // Percent-encoded, so a name that is not UTF-8 comes back byte for byte.
    ini.WriteString(kSection, "Path", kept ? QString::fromLatin1(TrackPaths.Path(row).toPercentEncoding()) : QString());
    ini.WriteInteger(kSection, "Position", kept ? int(std::min<int64_t>(State->ElapsedMs(), INT32_MAX)) : 0);
    ini.WriteInteger(kSection, "Length", kept ? int(std::min<int64_t>(State->LengthMs(), INT32_MAX)) : 0);
    ini.WriteInteger(kSection, "State", kept ? int(State->State()) : 0);
}

bool TForm1::ResumeWhereLeft() {
    if (!ResumeAtStart1->Checked()) return false;
    const TIniFile ini(UserFiles().Settings);
    const int row = ini.ReadInteger(kSection, "Row", -1);
    const QByteArray path = QByteArray::fromPercentEncoding(ini.ReadString(kSection, "Path", {}).toLatin1());
    if (row < 0 || row >= TrackPaths.Count() || path.isEmpty() || TrackPaths.Path(row) != path ||
        !QFileInfo(QString::fromLocal8Bit(path)).isFile())
        return false;
    const int position = ini.ReadInteger(kSection, "Position", 0);
    const int length = ini.ReadInteger(kSection, "Length", 0);
    const auto state = PlayerState::Playback(ini.ReadInteger(kSection, "State", 0));
    PlayTrackAt(row);
    // Sought before the open's report sends Play, so the track's start is
    // never heard: the seek is a part of the length the track had.
    if (position > 0 && length > position) XaudioPlayer->InputSeek(position, length);
    if (state != PlayerState::Playback::Paused && state != PlayerState::Playback::Stopped) return true;
    // Once it plays, it is left as it was.
    const int open = State->Track() + 1;
    auto* resumed = new QObject(this);
    QObject::connect(State, &PlayerState::Changed, resumed, [this, resumed, open, state] {
        if (State->Track() > open || (State->Track() == open && !State->HasTrack())) resumed->deleteLater();
        if (State->Track() != open || !State->IsPlaying()) return;
        QObject::disconnect(State, nullptr, resumed, nullptr);
        resumed->deleteLater();
        if (state == PlayerState::Playback::Paused) Pause();
        else Stop();
    });
    return true;
}
