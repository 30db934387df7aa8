/*
 * Raises the one exception that all three transport calls end in.
 */
#include "media_player.h"

#include "exception.h"

void TMediaPlayer::RequireOpen() { throw Exception("No MCI device open"); }
