#pragma once
// The share of physical memory in use, 0..100: the memory that is not
// available to new programs without swapping.
int MemoryLoad();
// Milliseconds before MemoryLoad reads the system again: until then it
// returns the same figure. 0 when its next call reads.
int MemoryLoadKeptForMs();
// The same rule on /proc/meminfo's text; -1 when the figures are missing.
int MemoryLoadFromMeminfo(const char* text);
