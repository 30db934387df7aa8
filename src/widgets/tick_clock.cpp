#include "tick_clock.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QWindow>
#include <algorithm>
#include <climits>
#include <numeric>

namespace {
// Periods are counted in thirds of a millisecond, so that a frame of a
// 60 Hz screen is a whole number of them.
constexpr long long kUnitsPerMs = 3;
constexpr int kFrameUnits = 50;

long long UnitsToNs(long long units) { return units * 1'000'000 / kUnitsPerMs; }

// A child of the application, so that it goes with it (tests make one
// application after another).
QPointer<TickClock>& Clock() {
    static QPointer<TickClock> clock;
    return clock;
}
}  // namespace

TickClock& TickClock::Get() {
    QPointer<TickClock>& clock = Clock();
    if (!clock) clock = new TickClock(QCoreApplication::instance());
    return *clock;
}

TickClock* TickClock::Find() { return Clock().data(); }

TickClock::TickClock(QObject* owner) : QObject(owner) {
    timer_.setTimerType(Qt::PreciseTimer);
    timer_.setSingleShot(true);
    QObject::connect(&timer_, &QTimer::timeout, this, [this] { Tick(); });
    // A window shown again sends an expose first: the clock learns of it
    // before anything is painted.
    if (owner) owner->installEventFilter(this);
}

bool TickClock::AnyWindowExposed() {
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return true;
    const QWindowList windows = QGuiApplication::topLevelWindows();
    return std::any_of(windows.begin(), windows.end(), [](const QWindow* w) { return w->isExposed(); });
}

bool TickClock::AllOnlyDraw() const {
    return std::all_of(members_.begin(), members_.end(), [](const Member& m) { return m.onlyDraws; });
}

bool TickClock::eventFilter(QObject* watched, QEvent* event) {
    if (unseen_ && event->type() == QEvent::Expose && watched->isWindowType() &&
        static_cast<QWindow*>(watched)->isExposed())
        Resume();
    return false;
}

void TickClock::Resume() {
    unseen_ = false;
    Retune();
    // What was left undrawn is drawn now, as the window is painted.
    std::vector<const void*> drawing;
    for (Member& m : members_) {
        if (!m.onlyDraws) continue;
        m.left = m.period;
        drawing.push_back(m.id);
    }
    for (const void* id : drawing) {
        const auto it = Lookup(id);
        if (it == members_.end()) continue;
        const std::function<void()> fire = it->fire;
        fire();
    }
}

std::vector<TickClock::Member>::iterator TickClock::Lookup(const void* id) {
    return std::find_if(members_.begin(), members_.end(), [&](const Member& m) { return m.id == id; });
}

bool TickClock::Fits(int period, const void* except) const {
    // Every period a multiple of the shortest: a frame and 50 ms share; 30
    // and 50 ms do not, as a tick every 10 ms would wake the thread more
    // than their own timers.
    int shortest = period;
    for (const Member& m : members_)
        if (m.id != except) shortest = std::min(shortest, m.period);
    if (period % shortest != 0) return false;
    for (const Member& m : members_)
        if (m.id != except && m.period % shortest != 0) return false;
    return true;
}

bool TickClock::Join(const void* member, int periodMs, std::function<void()> fire, bool onlyDraws,
                     std::function<int()> restMs) {
    const long long units = std::max<long long>(periodMs * kUnitsPerMs, kFrameUnits);
    if (periodMs <= 0 || units > INT_MAX || !Fits(int(units), member)) {
        Leave(member);
        return false;
    }
    const int period = int(units);
    const auto it = Lookup(member);
    Member joined{member, period, period, std::move(fire), onlyDraws, std::move(restMs)};
    if (it == members_.end()) members_.push_back(std::move(joined));
    else *it = std::move(joined);
    Retune();
    return true;
}

void TickClock::Leave(const void* member) {
    const auto it = Lookup(member);
    if (it == members_.end()) return;
    members_.erase(it);
    Retune();
}

void TickClock::Retune() {
    int base = 0;
    for (const Member& m : members_) base = std::gcd(base, m.period);
    if (base == 0) {
        timer_.stop();
        base_ = 0;
        return;
    }
    if (unseen_ && !AllOnlyDraw()) unseen_ = false;
    if (unseen_) return;
    if (base == base_ && timer_.isActive()) return;
    base_ = base;
    ticks_ = 0;
    since_.start();
    Arm();
}

void TickClock::Arm() {
    if (base_ == 0 || unseen_) return;
    // Straight to the first tick at which a member is due: ticks at which
    // none is would wake the thread for nothing.
    long long step = LLONG_MAX;
    for (const Member& m : members_) step = std::min<long long>(step, std::max(1, (m.left + base_ - 1) / base_));
    next_ = ticks_ + step;
    // Qt's timers count whole milliseconds; the ticks keep to their
    // fractional times by waiting for each one from the base's start.
    const long long wait = UnitsToNs(next_ * base_) - since_.nsecsElapsed();
    timer_.start(int(std::max(0LL, (wait + 999'999) / 1'000'000)));
}

void TickClock::Tick() {
    const bool seen = AnyWindowExposed();
    if (!seen && AllOnlyDraw()) {
        // Nothing to do but draw, and nobody to see it: no more wake-ups
        // until a window is exposed again.
        unseen_ = true;
        return;
    }
    // A thread held up for several ticks fires its members once, as Qt's
    // own periodic timers do.
    const long long passed = since_.nsecsElapsed() * kUnitsPerMs / 1'000'000 / base_;
    const long long advanced = (next_ - ticks_) * base_;
    ticks_ = std::max(next_, passed);
    // A member fired may join or leave members: each is looked up again.
    std::vector<const void*> due;
    for (Member& m : members_) {
        m.left -= int(advanced);
        if (m.left > 0) continue;
        m.left = m.period;
        if (!seen && m.onlyDraws) continue;
        // Told at its last call, but a member may learn otherwise since.
        if (Rest(m)) continue;
        due.push_back(m.id);
    }
    Arm();
    bool rests = false;
    for (const void* id : due) {
        auto it = Lookup(id);
        if (it == members_.end()) continue;
        const std::function<void()> fire = it->fire;
        fire();
        it = Lookup(id);
        if (it != members_.end() && Rest(*it)) rests = true;
    }
    // A call that said it rests is not woken for at the tick armed above.
    if (rests) Arm();
}

bool TickClock::Rest(Member& m) const {
    if (!m.rest) return false;
    const long long rest = m.rest() * kUnitsPerMs;
    if (rest <= 0) return false;
    // Due again at the first tick after the rest.
    m.left = int(std::min<long long>(std::max<long long>(m.left, (rest + base_ - 1) / base_ * base_), INT_MAX));
    return true;
}

ClockedTimer::ClockedTimer(std::function<void()> fire, bool onlyDraws) : fire_(std::move(fire)), onlyDraws_(onlyDraws) {
    QObject::connect(&own_, &QTimer::timeout, [this] { fire_(); });
}

ClockedTimer::~ClockedTimer() {
    if (TickClock* clock = TickClock::Find()) clock->Leave(this);
}

void ClockedTimer::Start(int periodMs) {
    own_.stop();
    running_ = true;
    if (!TickClock::Get().Join(this, periodMs, fire_, onlyDraws_, rest_)) own_.start(periodMs);
}

void ClockedTimer::Stop() {
    own_.stop();
    running_ = false;
    if (TickClock* clock = TickClock::Find()) clock->Leave(this);
}
