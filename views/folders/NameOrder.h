#pragma once
// The order names are shown in: the user's collation (the process's LC_COLLATE, which the
// program takes from the environment when it starts), and where the collation ranks two
// different names equal, their bytes. Every order is therefore total, and the same on every
// run. Names are raw bytes from disk; nothing here needs them to be UTF-8.
//
// Sorting big lists compares numbers, not texts: NameRanks turns the texts into ranks once,
// computing one collation key per distinct text.
#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// The collation key of a text: two keys compared byte by byte give the collation's order.
using CollationKeyFn = std::function<std::string(std::string_view)>;

// The process's collation (strxfrm under LC_COLLATE). Any thread.
std::string LocaleCollationKey(std::string_view text);
// The collation the views use: LocaleCollationKey, or none (byte order, which the "C" and
// "C.UTF-8" collations are) when LC_COLLATE is one of those, so no keys need computing.
CollationKeyFn ProcessCollation();

// A name's sort key: its collation key, a zero byte, then the name's own bytes. Compared
// byte by byte, keys give the collation order with equal-ranked names ordered by bytes.
std::string NameSortKey(std::string_view name, const CollationKeyFn& collate);

// The sort keys (NameSortKey) of all texts into keys; big lists share the work among the
// processors, since a collation key takes long to make. collate must be callable from any
// thread. False when stop was set on the way.
bool MakeSortKeys(const std::vector<std::string_view>& texts, const CollationKeyFn& collate,
                  const std::atomic<bool>* stop, std::vector<std::string>& keys);

// The rank of every text in that order: rank[i] < rank[j] when text i comes first, and
// equal texts share a rank. Empty when stop was set on the way. collate may be empty: the
// texts are then ranked by their bytes alone.
std::vector<std::uint32_t> NameRanks(const std::vector<std::string_view>& texts, const CollationKeyFn& collate,
                                     const std::atomic<bool>* stop = nullptr);
