/*
 * Lays out text columns by counting UTF-8 characters: Render sizes each column to its widest cell,
 * then pads each cell left- or right-aligned, and PrintableName masks control bytes before a name
 * reaches a cell.
 */
#include "TextTable.h"

#include <algorithm>

std::size_t DisplayWidth(const std::string& text) {
    std::size_t width = 0;
    for (unsigned char byte : text)
        if ((byte & 0xC0) != 0x80) ++width;
    return width;
}

std::string PrintableName(std::string_view name) {
    std::string out;
    out.reserve(name.size());
    for (char c : name) {
        const unsigned char byte = static_cast<unsigned char>(c);
        out += (byte < 0x20 || byte == 0x7F) ? '?' : c;
    }
    return out;
}

std::string TextTable::Render(const std::string& indent) const {
    std::vector<std::size_t> widths(aligns_.size(), 0);
    for (const auto& row : rows_)
        for (std::size_t i = 0; i < row.size() && i < widths.size(); ++i)
            widths[i] = std::max(widths[i], DisplayWidth(row[i]));

    std::string out;
    for (const auto& row : rows_) {
        std::string line = indent;
        for (std::size_t i = 0; i < row.size() && i < widths.size(); ++i) {
            // widths[i] is at least this cell's width, so pad never underflows.
            const std::size_t pad = widths[i] - DisplayWidth(row[i]);
            const bool last = i + 1 == row.size();
            if (i > 0) line += "  ";
            if (aligns_[i] == Align::Right) line.append(pad, ' ');
            line += row[i];
            // Left-aligned text in the last cell of a row gets no padding; cells beyond the
            // alignment list are dropped.
            if (aligns_[i] == Align::Left && !last) line.append(pad, ' ');
        }
        out += line + "\n";
    }
    return out;
}
