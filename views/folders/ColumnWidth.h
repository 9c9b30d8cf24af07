#pragma once
// The pixel width of a fixed column of the folder and file views: wide enough for a sample
// value in the row font ("list.1") and for the column title in the header font
// ("buttNorm"), plus a tenth of that as air, at least minAir pixels.
#include <string>
#include <string_view>
#include <vector>

struct FixedColumn {
    std::string sample;       // a typical widest value ("88.8 MB", today's date)
    int minSample = 0;        // the sample's width is raised to this
    std::string title;        // the column title; empty: not measured
    int minAir = 0;
};

int FixedColumnWidth(const FixedColumn& column);

// The comma list of the column titles (or hints) of a language text, split.
std::vector<std::string> SplitTitles(const std::string& list);
