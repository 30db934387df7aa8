#pragma once
// TImageList: pictures of one size, reached by index.
#include <vector>

#include "picture.h"

class TImageList {
public:
    int Count() const { return int(pictures_.size()); }
    void Add(const TPicture& p) { pictures_.push_back(p); }
    // An empty picture for an index outside the list.
    const TPicture& Get(int index) const;

private:
    std::vector<TPicture> pictures_;
    TPicture none_;
};
