/*
 * Scrolls a list of lines up the panel, one unit per timer tick. Step advances scroll_ and asks
 * for a repaint, and paintEvent places the lines from it, starting at the bottom edge. It does not
 * call the base painting, so no bevel or caption appears.
 */
#include "secret_panel.h"

#include <QFontMetrics>
#include <QPainter>

TSecretPanel::TSecretPanel(QWidget* parent) : TPanel(parent) {
    timer_.setInterval(65);
    QObject::connect(&timer_, &QTimer::timeout, this, [this] { Step(); });
}

void TSecretPanel::SetLines(const QStringList& lines) {
    lines_ = lines;
    scroll_ = 0;
    update();
}

void TSecretPanel::SetActive(bool v) {
    // Activating a running panel again does not rewind it.
    if (v == timer_.isActive()) return;
    if (v) {
        scroll_ = 0;
        timer_.start();
    } else {
        timer_.stop();
    }
    update();
}

int TSecretPanel::LineHeight() const { return QFontMetrics(font()).height(); }

void TSecretPanel::Step() {
    // The text enters at the bottom edge and leaves at the top, then cycles.
    const int cycle = Height() + int(lines_.size()) * LineHeight();
    // A height of 100 with three lines of 15 gives a cycle of 145, so scroll_ runs from 0 to 144.
    scroll_ = cycle > 0 ? (scroll_ + 1) % cycle : 0;
    update();
}

void TSecretPanel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    ToDesignUnits(p);
    p.fillRect(ClientRect(), ToQColor(Color()));
    p.setFont(font());
    p.setPen(ToQColor(FontColor()));
    const int lh = LineHeight();
    int y = Height() - scroll_;
    for (const QString& line : lines_) {
        if (y + lh > 0 && y < Height())
            p.drawText(QRect(0, y, Width(), lh), Qt::AlignHCenter | Qt::TextSingleLine, line);
        y += lh;
    }
}
