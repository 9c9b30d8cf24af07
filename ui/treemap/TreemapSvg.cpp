/*
 * Writes a treemap layout as one SVG document held in a string. TreemapSvg emits a header whose
 * title is the root path and total size, then one rect per tile in layout order. Each rect carries
 * a hover title from TreemapTileTitle and a fill from TileColour and TreemapColourText. Labelled
 * folder tiles also get a text element with the name cut by FittedName. All shown text goes
 * through ForXmlText and EscapeXmlText before it is written.
 */
#include "ui/treemap/TreemapSvg.h"

#include <cstdio>

#include "core/Format.h"
#include "core/Language.h"
#include "core/TextEscape.h"
#include "core/Utf8.h"
#include "model/DItem.h"

namespace {

constexpr double kFontSize = 11;

// A generous width of a character of the label font (a sans face at 11 px), to cut names
// that would not fit their strip: no viewer clips SVG text to a rectangle.
double CharWidth(unsigned char c) {
    // Lead bytes of multi-byte UTF-8 sequences land here; continuation bytes never reach this
    // function.
    if (c >= 0x80) return 8.0;  // any character beyond ASCII: as wide as the widest
    if (c == 'i' || c == 'l' || c == 'j' || c == '.' || c == ',' || c == '|' || c == '\'' || c == ' ') return 3.5;
    if (c == 'm' || c == 'w' || c == 'M' || c == 'W' || c == '_') return 9.5;
    if (c >= 'A' && c <= 'Z') return 8.0;
    if (c >= '0' && c <= '9') return 7.0;
    return 6.8;
}

std::string Xml(std::string_view text) { return EscapeXmlText(ForXmlText(text), "&apos;"); }

// Keeps at most two decimals and drops trailing zeros, so 12.50 gives "12.5", 3.00 gives "3" and
// 0.00 gives "0".
std::string Number(double value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.2f", value);
    std::string text = buffer;
    while (!text.empty() && text.back() == '0') text.pop_back();
    if (!text.empty() && text.back() == '.') text.pop_back();
    return text.empty() ? "0" : text;
}

std::string Share(std::uint64_t size, std::uint64_t total) {
    // With no total every share reads "0%" rather than dividing by zero; otherwise 512 of 2048
    // gives "25.0%".
    if (total == 0) return "0%";
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.1f%%", 100.0 * static_cast<double>(size) / static_cast<double>(total));
    return buffer;
}

std::string FolderPath(const DItem& folder) {
    std::string path = folder.props.GetString("path");
    return path.empty() ? std::string(folder.name) : path;
}

// The folder's name cut to fit width, whole UTF-8 characters only.
std::string FittedName(const DItem& folder, double width) {
    // The "name" property wins over the item's own name, and the path is the last fallback, so a
    // folder without a name still gets a label.
    std::string name = ForXmlText(folder.props.GetString("name", std::string(folder.name)));
    if (name.empty()) name = ForXmlText(FolderPath(folder));
    // Three units are kept free on each side, matching the x offset of 3 used where the label is
    // placed.
    const double room = width - 6;
    const double ellipsis = 9;
    double used = 0;
    std::size_t fitting = 0;  // bytes that fit with room left for the ellipsis
    for (std::size_t i = 0; i < name.size(); ++i) {
        const auto byte = static_cast<unsigned char>(name[i]);
        if ((byte & 0xC0) == 0x80) continue;  // inside a character
        used += CharWidth(byte);
        // fitting only grows while a character plus the ellipsis still fits; because used never
        // shrinks, it stops at the last such character boundary.
        if (used + ellipsis <= room) {
            std::size_t next = i + 1;
            while (next < name.size() && (static_cast<unsigned char>(name[next]) & 0xC0) == 0x80) ++next;
            fitting = next;
        }
    }
    // Example: width 30 gives room 24. For "docs", each letter is 6.8, so used is 27.2 and the
    // name is too long. After "do", 13.6 + 9 = 22.6 still fits, so the label becomes "do" plus the
    // ellipsis. If not even one character fits, the result is empty and no label is drawn.
    if (used <= room) return name;
    return fitting == 0 ? std::string() : name.substr(0, fitting) + "\xE2\x80\xA6";
}

std::uint32_t TileColour(const TreemapLayout& layout, const TreemapTile& tile) {
    if (tile.kind == TreemapTileKind::Folder) return TreemapFolderColour(tile.depth);
    // A group index outside the layout's groups falls through to the other-files colour, as do
    // tiles that are neither folders nor groups.
    if (tile.kind == TreemapTileKind::FileGroup && tile.group >= 0 &&
        tile.group < static_cast<int>(layout.Groups().size())) {
        return layout.Groups()[static_cast<std::size_t>(tile.group)].colour;
    }
    return TreemapOtherFilesColour();
}

}  // namespace

std::string TreemapColourText(std::uint32_t colour) {
    char buffer[8];
    // Colours are stored as 0x00BBGGRR, so the low byte prints first: 0x00336699 gives "#996633".
    // The buffer holds exactly seven characters and the terminator.
    std::snprintf(buffer, sizeof buffer, "#%02X%02X%02X", colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
    return buffer;
}

std::string TreemapTileTitle(const TreemapLayout& layout, const TreemapTile& tile, std::uint64_t total) {
    // A tile without a folder starts with an empty path; a files tile then begins with the
    // separator.
    std::string title = tile.folder ? FolderPath(*tile.folder) : std::string();
    if (tile.kind != TreemapTileKind::Folder) {
        std::string part = LangText("globals", "static.files", "** files **");
        if (tile.kind == TreemapTileKind::FileGroup && tile.group >= 0 &&
            tile.group < static_cast<int>(layout.Groups().size())) {
            part = layout.Groups()[static_cast<std::size_t>(tile.group)].title;
        }
        title += " \xE2\x80\x94 " + part;
    }
    title += "\n" + FormatValue(0, static_cast<std::int64_t>(tile.size)) + " (" + Share(tile.size, total) + ")";
    return title;
}

std::string TreemapSvg(const TreemapLayout& layout, const TreemapOptions& options, const std::string& rootPath) {
    const std::vector<TreemapTile>& tiles = layout.Tiles();
    // The first tile's size is taken as the whole, so every share is relative to it; with no tiles
    // the total is 0 and each share reads "0%".
    const std::uint64_t total = tiles.empty() ? 0 : tiles.front().size;
    std::string out;
    out.reserve(256 + tiles.size() * 160);
    out += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    out += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + Number(options.width) + "\" height=\"" +
           Number(options.height) + "\" viewBox=\"0 0 " + Number(options.width) + " " + Number(options.height) +
           "\" font-family=\"DejaVu Sans, Verdana, sans-serif\" font-size=\"" + Number(kFontSize) + "\">\n";
    out += "<title>" + Xml(rootPath) + " \xE2\x80\x94 " + Xml(FormatValue(0, static_cast<std::int64_t>(total))) +
           "</title>\n";
    if (layout.Truncated()) {
        out += "<!-- the smallest tiles are merged into their folders: the picture holds " +
               std::to_string(tiles.size()) + " tiles at most -->\n";
    }
    for (const TreemapTile& tile : tiles) {
        out += "<rect x=\"" + Number(tile.rect.x) + "\" y=\"" + Number(tile.rect.y) + "\" width=\"" +
               Number(tile.rect.w) + "\" height=\"" + Number(tile.rect.h) + "\" fill=\"" +
               TreemapColourText(TileColour(layout, tile)) + "\"";
        // File tiles get a faint white edge so that neighbouring tiles of the same colour stay
        // apart; folder tiles are drawn without one.
        if (tile.kind != TreemapTileKind::Folder) out += " stroke=\"#FFFFFF\" stroke-opacity=\"0.35\" stroke-width=\"0.5\"";
        out += "><title>" + Xml(TreemapTileTitle(layout, tile, total)) + "</title></rect>\n";
        if (tile.kind == TreemapTileKind::Folder && tile.labelled && tile.folder) {
            const std::string name = FittedName(*tile.folder, tile.rect.w);
            if (!name.empty()) {
                // The name was already passed through ForXmlText in FittedName, so only escaping
                // is applied here. Folders shallower than depth 2 get white text, deeper ones dark
                // text.
                out += "<text x=\"" + Number(tile.rect.x + 3) + "\" y=\"" +
                       Number(tile.rect.y + options.frame + options.labelHeight - 3) + "\" fill=\"" +
                       (tile.depth < 2 ? "#FFFFFF" : "#202020") + "\">" + EscapeXmlText(name, "&apos;") + "</text>\n";
            }
        }
    }
    out += "</svg>\n";
    return out;
}
