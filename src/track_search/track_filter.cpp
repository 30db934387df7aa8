/*
 * Remembers the rows found for the last text and tests just those again when the new text contains
 * it.
 */
#include "track_search/track_filter.h"

#include <numeric>

const std::vector<int>& TrackFilter::Filter(QStringView typed, int rows, const RowMatches& matches) {
    SearchNeedle needle(typed);
    // Going from "bj" to "bjo" narrows; going back searches the whole list. Changed rows under an
    // equal count go unnoticed without Forget.
    const bool narrowing = last_ && lastRows_ == rows && last_->WithinNeedle(needle);
    if (narrowing) {
        std::erase_if(found_, [&](int row) { return !matches(row, needle); });
    } else {
        found_.clear();
        if (needle.Empty()) {
            found_.resize(static_cast<size_t>(rows));
            std::iota(found_.begin(), found_.end(), 0);
        } else {
            for (int row = 0; row < rows; ++row)
                if (matches(row, needle)) found_.push_back(row);
        }
    }
    last_ = std::move(needle);
    lastRows_ = rows;
    return found_;
}

void TrackFilter::Forget() {
    last_.reset();
    lastRows_ = -1;
    found_.clear();
}
