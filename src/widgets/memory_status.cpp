#include "memory_status.h"

#include <fcntl.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {
long long Field(const char* text, const char* name) {
    const char* p = std::strstr(text, name);
    return p ? std::atoll(p + std::strlen(name)) : -1;
}
}  // namespace

int MemoryLoadFromMeminfo(const char* text) {
    const long long total = Field(text, "MemTotal:");
    const long long available = Field(text, "MemAvailable:");
    if (total <= 0 || available < 0) return -1;
    const long long used = total > available ? total - available : 0;
    return int(used * 100 / total);
}

namespace {
// The readout asks sixty times a second, and the kernel writes out all of
// /proc/meminfo at each read: tens of microseconds each, a good share of the
// player's CPU while it plays. The figure moves slowly, so it is read again
// only after a quarter of a second. GUI thread only.
constexpr long long kKeptMs = 250;
int last = -1;
timespec readAt{};

long long SinceReadMs() {
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC_COARSE, &now);
    return (now.tv_sec - readAt.tv_sec) * 1000LL + (now.tv_nsec - readAt.tv_nsec) / 1000000;
}
}  // namespace

int MemoryLoad() {
    static const int fd = ::open("/proc/meminfo", O_RDONLY | O_CLOEXEC);
    if (last >= 0 && SinceReadMs() < kKeptMs) return last;
    if (fd < 0) return 0;
    char buf[4096];
    const ssize_t n = ::pread(fd, buf, sizeof buf - 1, 0);
    if (n <= 0) return 0;
    buf[n] = '\0';
    const int load = MemoryLoadFromMeminfo(buf);
    last = load < 0 ? 0 : load;
    ::clock_gettime(CLOCK_MONOTONIC_COARSE, &readAt);
    return last;
}

int MemoryLoadKeptForMs() {
    if (last < 0) return 0;
    return int(std::max(0LL, kKeptMs - SinceReadMs()));
}
