#include "keyboard/key_commands.h"

#include <algorithm>

#include "model/player_commands.h"
#include "model/player_state.h"

namespace {

constexpr int kSeekStepMs = 5000;
// A twentieth of the bar, as a wheel's notch moves a volume elsewhere.
constexpr int kVolumeStep = 5;

constexpr int kReturn = 13, kSpace = 32, kLeft = 37, kUp = 38, kRight = 39, kDown = 40, kDelete = 46;
constexpr int kPlus = '+', kMinus = '-';

void StepVolume(PlayerCommands& commands, const PlayerState& state, int step) {
    commands.SetVolume(std::clamp(std::max(state.Volume(), 0) + step, 0, 100));
}

// The volume keys that every control leaves to the window: + and - (typed
// with Shift on many keyboards, or on the keypad) but in the address field,
// and Ctrl+Up and Ctrl+Down everywhere.
bool RunVolumeKey(PlayerCommands& commands, const PlayerState& state, const KeyWindow& window, int key,
                  TShiftState shift) {
    const bool ctrl = shift & ssCtrl;
    if ((key == kPlus || key == kMinus) && !ctrl && window.Focused != KeyWindow::Focus::TextField) {
        StepVolume(commands, state, key == kPlus ? kVolumeStep : -kVolumeStep);
        return true;
    }
    if ((key == kUp || key == kDown) && ctrl && !(shift & ssShift)) {
        StepVolume(commands, state, key == kUp ? kVolumeStep : -kVolumeStep);
        return true;
    }
    return false;
}

}  // namespace

bool RunKeyCommand(PlayerCommands& commands, const PlayerState& state, const KeyWindow& window, int key,
                   TShiftState shift) {
    using Focus = KeyWindow::Focus;
    if (shift & ssAlt) return false;
    if (RunVolumeKey(commands, state, window, key, shift)) return true;
    // The window's size is the window's own key, whatever has the focus.
    if (key == 'D' && (shift & (ssCtrl | ssShift)) == ssCtrl) {
        commands.ToggleDoubleSize();
        return true;
    }
    if (shift & (ssCtrl | ssShift)) return false;
    const Focus focus = window.Focused;
    if (focus == Focus::TextField) return false;
    const bool takesUpDown = focus == Focus::Slider || focus == Focus::List || focus == Focus::Playlist;

    switch (key) {
    case 'Z': commands.Previous(); break;
    case 'X': commands.Play(); break;
    case 'C': commands.Pause(); break;
    case 'V': commands.Stop(); break;
    case 'B': commands.Next(); break;
    case 'S': commands.ToggleShuffle(); break;
    case 'R': commands.StepRepeat(); break;
    case 'J': commands.OpenJumpBox(); break;
    case kSpace:
        if (state.IsPlaying()) commands.Pause();
        else commands.Play();
        break;
    case kLeft:
    case kRight:
        if (focus == Focus::Slider) return false;
        // A stream without a length (a station) has nowhere to seek to.
        if (state.LengthMs() <= 0) return false;
        commands.SeekBy(key == kLeft ? -kSeekStepMs : kSeekStepMs);
        break;
    case kUp:
    case kDown:
        if (takesUpDown) return false;
        StepVolume(commands, state, key == kUp ? kVolumeStep : -kVolumeStep);
        break;
    case kDelete:
        if (!window.RemoveSelectedRow) return false;
        window.RemoveSelectedRow();
        break;
    case kReturn:
        if (focus != Focus::Playlist) return false;
        commands.PlayRow(window.SelectedRow);
        break;
    default: return false;
    }
    return true;
}
