#include "command_line/open_arguments.h"

#include "app/unit1.h"
#include "accepted_names/accepted_audio.h"
#include "names_to_tracks/names_to_tracks.h"
#include "xaudio/xaudio_player.h"

std::vector<QByteArray> OpenArguments(TForm1& form, const std::vector<QByteArray>& items) {
    std::vector<QByteArray> files;
    std::vector<QByteArray> streams;
    for (const QByteArray& item : items) (IsStreamAddress(item) ? streams : files).push_back(item);

    const TIntake intake = AppendTracks(form, files);
    std::vector<QByteArray> lines;
    for (const QByteArray& name : intake.Refused) lines.push_back("not an audio file the player takes: " + name);
    if (!files.empty()) {
        form.ListBox2->SetItemIndex(0);
        form.Label6->SetFontColor(clLime);
        form.ShowSkippedNames(int(intake.Refused.size()));
    }

    // One input plays at a time: the first item decides, a stream address
    // only when no file of the list went in before it.
    const bool streamFirst = !streams.empty() && (items.front() == streams.front() || intake.First < 0);
    if (streamFirst) {
        form.OpenStream(streams.front());
    } else if (intake.First >= 0) {
        form.PlayTrackAt(intake.First);
        form.SetTitleFromCurrentTrack();
    }
    for (size_t i = streamFirst ? 1 : 0; i < streams.size(); ++i)
        lines.push_back("only one stream plays at a time, not opened: " + streams[i]);
    return lines;
}
