#include "cue_rows/cue_failures.h"

#include "model/player_state.h"
#include "model/playlist.h"

void ShowCueFailuresInRows(Playlist& list, const PlayerState& state) {
    QObject::connect(&state, &PlayerState::Changed, &list, [&list, &state](PlayerState::Changes what) {
        // An open that fails leaves no track; an output's failure while a
        // track is open is no track's.
        const bool failed = (what & PlayerState::FailureChanged) && !state.HasTrack() && !state.Failure().isEmpty();
        const bool opened = (what & PlayerState::TrackChanged) && state.HasTrack();
        const int row = list.Current();
        if ((!failed && !opened) || row < 0 || !list.Extras(row).Cue) return;
        RowExtras extras = list.Extras(row);
        extras.Cue->Problem = failed ? state.Failure() : QString();
        list.SetExtras(row, std::move(extras));
    });
}
