#pragma once
// Which row plays after and before the current one. The playlist asks its
// play order, and nothing else decides it: Next, Previous, the end of a
// track and passing over a track that cannot be opened all go through it.
// The list order is the one the player has always had; other orders
// (shuffled, repeating) are further implementations.

// The wrap of a row number past either end of a list of `count` rows: past
// the last row is the first, before the first the last. Not modular: any
// row past the end gives the first, any negative row the last. -1 for an
// empty list.
int WrapRow(int row, int count);

class PlayOrder {
public:
    // Why the next row is wanted: the user asked for it, or the current
    // track ended (or could not be opened) and play goes on by itself.
    enum class Step { Asked, TrackEnded };

    virtual ~PlayOrder() = default;
    // The row to play after / before `current` (-1: none is current) in a
    // list of `count` rows; -1 when there is none to play.
    virtual int Next(int current, int count, Step step) = 0;
    virtual int Previous(int current, int count) = 0;
    // The rows were replaced, added or removed; `current` is the current
    // track's row after the change.
    virtual void RowsChanged(int current, int count) = 0;

protected:
    PlayOrder() = default;
    PlayOrder(const PlayOrder&) = default;
    PlayOrder& operator=(const PlayOrder&) = default;
};

// The rows in list order, wrapping at both ends.
class ListOrder : public PlayOrder {
public:
    int Next(int current, int count, Step) override { return WrapRow(current + 1, count); }
    int Previous(int current, int count) override { return WrapRow(current - 1, count); }
    void RowsChanged(int, int) override {}
};
