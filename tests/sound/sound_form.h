#pragma once
// The main window shown in its control view, with the equalizer records and
// level commands it sent read back from the fake decoder's log.
#include <QImage>
#include <array>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "form_fixture.h"

// One set_codec_equalizer command: the 64 entries, or nothing for "off".
using EqualizerRecord = std::optional<std::array<int, 64>>;

class SoundForm : public FormTest {
protected:
    // Starts with the given settings file (none when empty), switches to the
    // control view and forgets the start-up's commands.
    void StartInControlView(const QByteArray& ini = {});
    // The equalizer commands among the given log lines, in order.
    static std::vector<EqualizerRecord> EqualizerRecords(const std::vector<std::string>& lines);
    // Switches the equalizer with the Clear button until it reads `caption`.
    void SwitchEqualizer(const char* caption);
    // Every band slider, band 1 first.
    std::vector<TRxSlider*> Bands() const;
    std::vector<int> BandValues() const;
};

// Where the curve's yellow lies, between columns x0 and x1 inclusive, in a
// picture drawn over a black background. Fails the test on any pixel that is
// neither black nor yellow.
struct CurveTrace {
    std::set<int> rows;
    int firstX = -1;
    int lastX = -1;
};
CurveTrace TraceCurve(const QImage& picture, int x0, int x1);
