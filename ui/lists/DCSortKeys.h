#pragma once
// Typed sort keys: the fast way for an owner to have its rows sorted. Instead of answering
// one "sort" command per comparison, the owner hands out one key per row once, and the rows
// are ordered by those keys. An owner that has no keys for a column answers false and the
// "sort" command is used as before. No window system involved.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// One row's key: a number and a text, compared in the order and directions of DCSortOrder.
// Texts compare byte by byte (unsigned); an owner that wants the user's collation puts a
// collation key there (strxfrm, or its own ranks turned into fixed-width text).
struct DCSortKey {
    std::int64_t number = 0;
    std::string text;
};

struct DCSortOrder {
    bool textFirst = false;         // compare the texts first, then the numbers
    bool numberDescending = false;
    bool textDescending = false;
};

struct DCSortRequest {
    std::string from;  // "name" of the control or store that sorts
    int column = -1;   // the store's 0-based column; -1 for a control (the owner's own sort state decides)
};

class IDCSortKeys {
public:
    virtual ~IDCSortKeys() = default;
    // Fills order and one key per row, in the order of rows (each row is the record the
    // control or store hands out as "data"). The resulting ascending key order is the order
    // the rows take: for a control, the order its "sort" answers would give; for a store,
    // the order of its "sort" answers' "comes first". False: no keys for this request.
    // A store calls this on its own thread: read the records only.
    virtual bool SortKeys(const DCSortRequest& request, const std::vector<void*>& rows, DCSortOrder& order,
                          std::vector<DCSortKey>& keys) = 0;
};

// Positions 0..keys.size()-1 in key order; equal keys keep their positions' order, as in a
// stable sort. stop is polled now and then; when it answers true the ordering is abandoned
// and the answer is false. The keys are read, not changed.
bool OrderByKeys(const DCSortOrder& order, const std::vector<DCSortKey>& keys, std::vector<std::uint32_t>& positions,
                 const std::function<bool()>& stop = {});

// Thrown by comparisons that noticed a stop request, and caught by the sort that called
// them; it never leaves the component.
struct DCSortStopped {};
