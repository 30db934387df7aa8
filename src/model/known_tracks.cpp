#include "model/known_tracks.h"

KnownTracks::~KnownTracks() = default;
