/*
 * Picks the row to play from the live settings: plain row arithmetic without shuffle, a drawn
 * permutation with it. Next and Previous first let FollowShuffle notice a switch of shuffle, then
 * find the current row through PlaceOf and step along order_. place_ is the inverse of order_, so
 * both must change together.
 */
#include "model/listening_order.h"

#include <algorithm>
#include <numeric>

// The settings are kept by reference and must outlive this order.
ListeningOrder::ListeningOrder(const Listening& settings, uint32_t seed) : settings_(settings), random_(seed) {}

void ListeningOrder::Draw(int first, int count) {
    order_.resize(static_cast<size_t>(count));
    std::iota(order_.begin(), order_.end(), 0);
    std::shuffle(order_.begin(), order_.end(), random_);
    // Swapping keeps the permutation whole; a first of -1 leaves the start to chance.
    if (first >= 0 && first < count) std::iter_swap(order_.begin(), std::find(order_.begin(), order_.end(), first));
    place_.resize(order_.size());
    // An order of {2, 0, 1} gives places {1, 2, 0}.
    for (size_t i = 0; i < order_.size(); ++i) place_[static_cast<size_t>(order_[i])] = i;
}

void ListeningOrder::FollowShuffle(int current, int count) {
    if (settings_.Shuffle() && !shuffled_) Draw(current, count);
    // Noted when shuffle is off too, so that switching it on later draws afresh.
    shuffled_ = settings_.Shuffle();
}

size_t ListeningOrder::PlaceOf(int current, int count) {
    // Only a different count shows here; a change that keeps the count is caught by RowsChanged.
    if (static_cast<int>(order_.size()) != count) Draw(current, count);
    return current >= 0 && current < count ? place_[static_cast<size_t>(current)] : 0;
}

int ListeningOrder::Next(int current, int count, Step step) {
    if (count <= 0) return -1;
    const Listening::Repeat repeat = settings_.RepeatMode();
    // Only a track's own end repeats it: a row asked for moves on, and with no valid current row
    // there is nothing to repeat.
    if (step == Step::TrackEnded && repeat == Listening::Repeat::Track && current >= 0 && current < count)
        return current;
    const bool wraps = repeat != Listening::Repeat::Off;
    FollowShuffle(current, count);
    if (!settings_.Shuffle()) {
        if (current >= count - 1 && !wraps) return -1;
        return WrapRow(current + 1, count);
    }
    if (current < 0) {
        Draw(-1, count);
        return order_.front();
    }
    const size_t place = PlaceOf(current, count);
    if (place + 1 < order_.size()) return order_[place + 1];
    if (!wraps) return -1;
    // Every track has played: a new order, which does not begin with the
    // track just heard when there is another.
    Draw(-1, count);
    // Draw has filled place_ already, so this swap makes it stale and the loop below must fill it
    // again.
    if (count > 1 && order_.front() == current) std::iter_swap(order_.begin(), order_.begin() + 1);
    for (size_t i = 0; i < order_.size(); ++i) place_[static_cast<size_t>(order_[i])] = i;
    return order_.front();
}

int ListeningOrder::Previous(int current, int count) {
    if (count <= 0) return -1;
    const bool wraps = settings_.RepeatMode() != Listening::Repeat::Off;
    FollowShuffle(current, count);
    if (!settings_.Shuffle()) {
        if (current <= 0 && !wraps) return -1;
        return WrapRow(current - 1, count);
    }
    const size_t place = PlaceOf(current, count);
    if (place > 0) return order_[place - 1];
    // Going back past the start wraps to the end of the same order; nothing new is drawn.
    return wraps ? order_.back() : -1;
}

void ListeningOrder::RowsChanged(int current, int count) {
    order_.clear();
    place_.clear();
    if (settings_.Shuffle() && count > 0) Draw(current, count);
    shuffled_ = settings_.Shuffle();
}
