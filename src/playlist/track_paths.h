#pragma once
// The tracks behind the playlist box: each path exactly as the bytes it was
// read or chosen with, one entry per row, in the order they were added.
#include <QByteArray>
#include <vector>

class TTrackPaths {
public:
    int Count() const { return int(paths_.size()); }
    const QByteArray& operator[](int i) const { return paths_[size_t(i)]; }
    const std::vector<QByteArray>& Paths() const { return paths_; }
    void Add(const QByteArray& path) { paths_.push_back(path); }
    void Delete(int i) { paths_.erase(paths_.begin() + i); }
    void Clear() { paths_.clear(); }
    void Assign(std::vector<QByteArray> paths) { paths_ = std::move(paths); }

private:
    std::vector<QByteArray> paths_;
};
