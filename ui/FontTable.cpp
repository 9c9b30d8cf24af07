#include "FontTable.h"

#include <cstdlib>

#include "core/Props.h"

namespace {

std::vector<FontDesign> BuildTable() {
    struct Row {
        const char* name;
        const char* face;
        int height;
        int weight;
        bool italic;
        bool underline;
    };
    static const Row rows[] = {
        {"normal", "Nina", -13, 400, false, false},
        {"bold", "Nina", -12, 700, false, false},
        {"small", "Nina", -12, 400, false, false},
        {"tiny", "Nina", -11, 400, false, false},
        {"italic", "Nina", -12, 400, true, false},
        {"group", "Corbel", -13, 400, false, false},
        {"head", "Corbel", -14, 700, false, false},
        {"body", "Consolas", -11, 400, false, false},
        {"text", "Calibri", -12, 400, false, false},
        {"note", "Cambria", -11, 400, false, false},
        {"semi", "Segoe UI Semibold", -11, 400, false, false},
        {"unde", "Calibri", -12, 400, false, true},
        {"number", "Nina", -13, 400, false, false},
        {"hint", "Consolas", -11, 400, false, false},
        {"calc", "Consolas", -11, 400, false, false},
        {"calcb", "Calibri", -13, 700, false, false},
        {"list", "Calibri", -14, 400, false, false},
        {"ctrl.0", "Calibri", -12, 400, false, false},
        {"ctrl.1", "Calibri", -13, 400, false, false},
        {"ctrl.b", "Calibri", -13, 700, false, false},
        {"text.0", "Candara", -11, 400, false, false},
        {"text.1", "Candara", -13, 400, false, false},
        {"text.2", "Segoe UI", -12, 400, false, false},
        {"text.1b", "Segoe UI Semibold", -13, 700, false, false},
        {"text.2b", "Segoe UI Semibold", -15, 700, false, false},
        {"font.0", "Calibri", -11, 400, false, false},
        {"font.1", "Calibri", -12, 400, false, false},
        {"font.2", "Calibri", -13, 400, false, false},
        {"font.3", "Calibri", -14, 400, false, false},
        {"font.1b", "Calibri", -12, 700, false, false},
        {"font.2b", "Calibri", -13, 700, false, false},
        {"font.3b", "Calibri", -14, 700, false, false},
        {"list.0", "Calibri", -11, 400, false, false},
        {"list.1", "Consolas", -11, 400, false, false},
        {"list.2", "Calibri", -13, 400, false, false},
        {"list.b", "Consolas", -11, 700, false, false},
        {"list.u", "Consolas", -11, 400, false, true},
        {"fixed.0", "Courier New", -11, 400, false, false},
        {"fixed.1", "Courier New", -12, 400, false, false},
        {"fixed.2", "Courier New", -13, 400, false, false},
        {"buttNorm", "Candara", -12, 400, false, false},
        {"buttBold", "Candara", -12, 700, false, false},
        {"buttComm", "Candara", -10, 400, false, false},
        {"buttItalic", "Candara", -12, 400, true, false},
        {"extra.1", "Corbel", -42, 400, false, false},
        {"extra.2", "Corbel", -50, 400, false, false},
        {"extra.1b", "Corbel", -42, 700, false, false},
        {"extra.2b", "Corbel", -50, 700, false, false},
    };
    std::vector<FontDesign> table;
    for (const Row& row : rows) table.push_back({row.name, row.face, row.height, row.weight, row.italic, row.underline});
    return table;
}

}  // namespace

const std::vector<FontDesign>& NamedFontDesigns() {
    static const std::vector<FontDesign> table = BuildTable();
    return table;
}

bool FindFontDesign(std::string_view name, FontDesign& out) {
    for (const FontDesign& design : NamedFontDesigns()) {
        if (NamesEqual(design.name, name)) {
            out = design;
            return true;
        }
    }
    return false;
}

FaceSubstitute SubstituteFace(std::string_view face, int weight) {
    struct Row {
        const char* face;
        const char* family;
        int minimumWeight;
    };
    static const Row rows[] = {
        {"Calibri", "Carlito", 0},
        {"Cambria", "Caladea", 0},
        {"Consolas", "DejaVu Sans Mono", 0},
        {"Courier New", "Liberation Mono", 0},
        {"Segoe UI", "DejaVu Sans", 0},
        {"Segoe UI Semibold", "DejaVu Sans", 600},
        {"Candara", "Carlito", 0},
        {"Corbel", "Carlito", 0},
        {"Nina", "Carlito", 0},
    };
    for (const Row& row : rows)
        if (NamesEqual(row.face, face)) return {row.family, weight < row.minimumWeight ? row.minimumWeight : weight};
    return {std::string(face), weight};
}

int FontPixelSize(int height) {
    int size = std::abs(height);
    return size < 1 ? 1 : size;
}
