// The cache file reads back what was written, and anything else reads as
// no cache at all.
#include <gtest/gtest.h>

#include <string>

#include "tag_cache/tag_cache_file.h"

namespace {

// Two entries as unlike as possible: a readable track with tags beyond ASCII and a picture path,
// and an unreadable one with nothing but its error text. 1700000000123 does not fit in 32 bits, so
// a narrower field would fail the round trip.
TagCache Sample() {
    TagCache cache;
    cache.insert("/music/a.flac",
                 {1234,
                  1700000000123,
                  {true, {"Zoë", "Ångström", "Album", "Various", "Jazz", 3, 2019, 8000}, "/cache/covers/x.png", {}}});
    // The byte E9 followed by "." is not valid UTF-8, so this key survives only if paths are kept
    // as raw bytes.
    cache.insert(QByteArray("/music/caf\xe9.mp3"), {1, 2, {false, {}, {}, "no audio that can be read"}});
    return cache;
}

TEST(TagCacheFile, ReadsBackWhatWasWritten) {
    EXPECT_EQ(ParseTagCache(FormatTagCache(Sample())), Sample());
    EXPECT_TRUE(ParseTagCache(FormatTagCache({})).isEmpty());
}

struct DamageCase {
    const char* name;
    // A plain function pointer is enough, because the lambdas below capture nothing.
    QByteArray (*damage)(QByteArray);
};

class DamagedCache : public ::testing::TestWithParam<DamageCase> {};

TEST_P(DamagedCache, IsDroppedWhole) {
    // Sample has two entries, so an empty result means that neither was salvaged.
    EXPECT_TRUE(ParseTagCache(GetParam().damage(FormatTagCache(Sample()))).isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Damage, DamagedCache,
                         ::testing::Values(DamageCase{"Cut", [](QByteArray b) { return b.chopped(30); }},
                                           DamageCase{"OneByteChanged",
                                                      [](QByteArray b) {
                                                          // 0x40 has a single bit set, so the middle byte is
                                                          // sure to change while the size stays the same.
                                                          b[b.size() / 2] = static_cast<char>(b[b.size() / 2] ^ 0x40);
                                                          return b;
                                                      }},
                                           DamageCase{"Empty", [](QByteArray) { return QByteArray(); }},
                                           DamageCase{"Text",
                                                      [](QByteArray) { return QByteArray("[Tags]\npath=1\n"); }},
                                           DamageCase{"Doubled", [](QByteArray b) { return b + b; }}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
