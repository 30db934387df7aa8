#pragma once
// The rows that hold what has been typed so far. Typing on narrows the last
// answer instead of searching the whole list again, so each key of a
// growing word costs less than the one before.
#include <QStringView>
#include <functional>
#include <optional>
#include <vector>

#include "track_search/search_text.h"

class TrackFilter {
public:
    // Whether a row's texts hold the needle.
    using RowMatches = std::function<bool(int row, const SearchNeedle& needle)>;

    // The rows that hold `typed`, in list order; every row for an empty text.
    const std::vector<int>& Filter(QStringView typed, int rows, const RowMatches& matches);
    // The list changed under the filter: the next Filter searches it whole.
    void Forget();

private:
    std::optional<SearchNeedle> last_;
    int lastRows_ = -1;
    std::vector<int> found_;
};
