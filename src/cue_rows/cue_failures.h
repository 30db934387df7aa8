#pragma once
// A cue track the decoder could not open says why in its row (it starts
// after its file's end, its file cannot be decoded); once it opens, its row
// says nothing against it.
class Playlist;
class PlayerState;

// From now on, for the life of LIST.
void ShowCueFailuresInRows(Playlist& list, const PlayerState& state);
