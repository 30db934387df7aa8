#pragma once
// The play order the listening settings give. In list order with the list
// repeating it is the player's plain wrap. Shuffled, every track plays once
// in a random order that starts with the current track before any track
// plays again (then a new order is drawn), Previous goes back through the
// order played, and a change of the list draws a new order. Repeating one
// track plays it again when it ends; a track asked for is the next one.
#include <cstdint>
#include <random>
#include <vector>

#include "model/listening.h"
#include "model/play_order.h"

class ListeningOrder : public PlayOrder {
public:
    explicit ListeningOrder(const Listening& settings, uint32_t seed = std::random_device{}());

    int Next(int current, int count, Step step) override;
    int Previous(int current, int count) override;
    void RowsChanged(int current, int count) override;

private:
    // A new order of `count` rows with `first` (if any) at its start.
    void Draw(int first, int count);
    // Where `current` stands in the shuffled order, drawing one if there is
    // none for this list.
    size_t PlaceOf(int current, int count);
    // Draws a new order when shuffle has just been switched on.
    void FollowShuffle(int current, int count);

    const Listening& settings_;
    std::mt19937 random_;
    std::vector<int> order_;     // rows in the order they play
    std::vector<size_t> place_;  // each row's place in order_
    // Whether the order was drawn while shuffle stayed on: switching it on
    // draws a new one with the current track first.
    bool shuffled_ = false;
};
