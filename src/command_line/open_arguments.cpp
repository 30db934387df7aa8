#include "command_line/open_arguments.h"

#include "app/unit1.h"
#include "name_intake/name_intake.h"
#include "names_to_tracks/names_to_tracks.h"
#include "xaudio/xaudio_player.h"

std::vector<QByteArray> OpenArguments(TForm1& form, const std::vector<QByteArray>& items) {
    std::vector<QByteArray> files;
    std::vector<QByteArray> streams;
    // Whatever the rule refuses goes with the files, which say why.
    bool streamFirst = false;
    for (const QByteArray& item : items) {
        const TTakenName taken = TakeName(item, {});
        const bool stream = taken.Taken() && taken.IsStream();
        if (stream && files.empty() && streams.empty()) streamFirst = true;
        (stream ? streams : files).push_back(stream ? taken.Name : item);
    }

    const TIntake intake = AppendTracks(form, files);
    std::vector<QByteArray> lines = intake.Lines;
    if (!files.empty()) {
        form.ListBox2->SetItemIndex(0);
        form.Label6->SetFontColor(clLime);
        if (!intake.Status.isEmpty()) form.Label9->SetCaption(intake.Status);
    }

    // One input plays at a time: the first item decides, a stream address
    // only when no file of the list went in before it.
    streamFirst = !streams.empty() && (streamFirst || intake.First < 0);
    if (streamFirst) {
        form.XaudioPlayer->InputOpen(streams.front());
        form.ShowStreamInformation();
    } else if (intake.First >= 0) {
        form.PlayTrackAt(intake.First);
        form.SetTitleFromCurrentTrack();
    }
    for (size_t i = streamFirst ? 1 : 0; i < streams.size(); ++i)
        lines.push_back("only one stream plays at a time, not opened: " + streams[i]);
    return lines;
}
