// Each key typed into the jump box filters the whole list: a keystroke over
// 1,000,000 rows must stay well within 100 ms. The rows are held as a
// playlist holds them, one byte arena with offsets, and are file names,
// one in five with letters outside ASCII.
#include <benchmark/benchmark.h>

#include <QString>
#include <string>
#include <vector>

#include "track_search/track_filter.h"

namespace {

constexpr int kRows = 1000000;

struct Rows {
    std::string arena;
    std::vector<size_t> starts;
    std::string_view operator[](int row) const {
        const size_t from = starts[static_cast<size_t>(row)];
        return std::string_view(arena).substr(from, starts[static_cast<size_t>(row) + 1] - from);
    }
};

const Rows& MillionRows() {
    static const Rows rows = [] {
        Rows made;
        // One name in five with letters outside ASCII.
        const char* artists[] = {"The Band",   "Björk",         "Pixies", "Various Artists", "Massive Attack",
                                 "Portishead", "Ångström Trio", "Air",    "Daft Punk",       "Boards of Canada"};
        for (int i = 0; i < kRows; ++i) {
            made.starts.push_back(made.arena.size());
            made.arena += std::to_string(i + 1) + ". " + artists[i % 10] + " - T" + std::to_string(i % 100) + " Song " +
                          std::to_string(i) + ".mp3";
        }
        made.starts.push_back(made.arena.size());
        return made;
    }();
    return rows;
}

// Each row's tags as the jump box keeps them once known: title, artist and
// album, folded ("zoe's song\nangstrom trio\nblue hour").
const Rows& MillionTags() {
    static const Rows rows = [] {
        Rows made;
        const char* artists[] = {"the band",   "bjork",         "pixies", "various artists", "massive attack",
                                 "portishead", "angstrom trio", "air",    "daft punk",       "boards of canada"};
        for (int i = 0; i < kRows; ++i) {
            made.starts.push_back(made.arena.size());
            made.arena += "song " + std::to_string(i) + "\n" + artists[i % 10] + "\nalbum " + std::to_string(i / 10);
        }
        made.starts.push_back(made.arena.size());
        return made;
    }();
    return rows;
}

TrackFilter::RowMatches Matches() {
    return [&rows = MillionRows()](int row, const SearchNeedle& needle) { return needle.FoundIn(rows[row]); };
}

// The jump box's rule once every row's tags are known: the name, else the tags.
TrackFilter::RowMatches NamesAndTags() {
    return [&rows = MillionRows(), &tags = MillionTags()](int row, const SearchNeedle& needle) {
        return needle.FoundIn(rows[row]) || needle.FoundInFolded(tags[row]);
    };
}

// The keys of one word, each filtering what the one before left.
void TypingAWord(benchmark::State& state, const QString& word) {
    const TrackFilter::RowMatches matches = Matches();
    size_t found = 0;
    for (auto _ : state) {
        TrackFilter filter;
        for (qsizetype n = 1; n <= word.size(); ++n)
            found = filter.Filter(QStringView(word).left(n), kRows, matches).size();
    }
    state.counters["keys"] = static_cast<double>(word.size());
    state.counters["found"] = static_cast<double>(found);
}

// One key that cannot narrow: the whole list is searched.
void OneFreshKey(benchmark::State& state, const QString& text, bool tags = false) {
    const TrackFilter::RowMatches matches = tags ? NamesAndTags() : Matches();
    size_t found = 0;
    for (auto _ : state) {
        TrackFilter filter;
        found = filter.Filter(text, kRows, matches).size();
    }
    state.counters["found"] = static_cast<double>(found);
}

}  // namespace

BENCHMARK_CAPTURE(TypingAWord, T07, QString("T07"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(TypingAWord, bjork, QString("bjork"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(OneFreshKey, ascii, QString("song 99999"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(OneFreshKey, accented, QString("ångström"))->Unit(benchmark::kMillisecond);
// Found by names and tags; "album 99999" is only in the tags.
BENCHMARK_CAPTURE(OneFreshKey, tags_ascii, QString("album 99999"), true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(OneFreshKey, tags_accented, QString("ångström"), true)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
