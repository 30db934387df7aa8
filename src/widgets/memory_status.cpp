#include "memory_status.h"

#include <fcntl.h>
#include <time.h>
#include <unistd.h>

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

int MemoryLoad() {
    // The readout asks sixty times a second, and the kernel writes out
    // all of /proc/meminfo at each read: tens of microseconds each, a good
    // share of the player's CPU while it plays. The figure moves slowly, so
    // it is read again only after a quarter of a second. GUI thread only.
    static const int fd = ::open("/proc/meminfo", O_RDONLY | O_CLOEXEC);
    static int last = -1;
    static timespec read_at{};
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC_COARSE, &now);
    const long long since_ms = (now.tv_sec - read_at.tv_sec) * 1000LL + (now.tv_nsec - read_at.tv_nsec) / 1000000;
    if (last >= 0 && since_ms < 250) return last;
    if (fd < 0) return 0;
    char buf[4096];
    const ssize_t n = ::pread(fd, buf, sizeof buf - 1, 0);
    if (n <= 0) return 0;
    buf[n] = '\0';
    const int load = MemoryLoadFromMeminfo(buf);
    last = load < 0 ? 0 : load;
    read_at = now;
    return last;
}
