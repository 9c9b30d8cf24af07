#include "FontTable.h"

#include <cstdlib>

#include "core/Props.h"

namespace {

// Rows are copied into FontDesign values in table order; lookup takes the first match, so a
// repeated name would hide later rows.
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
    // A function-local static, built on the first call with initialisation that C++11 makes
    // thread-safe; the returned reference stays valid for the program's life.
    static const std::vector<FontDesign> table = BuildTable();
    return table;
}

// Linear scan; out is written only on a match, so after false it still holds whatever the caller
// put there.
bool FindFontDesign(std::string_view name, FontDesign& out) {
    for (const FontDesign& design : NamedFontDesigns()) {
        if (NamesEqual(design.name, name)) {
            out = design;
            return true;
        }
    }
    return false;
}

namespace {

enum class FaceKind { Sans, Serif, Mono };

std::vector<std::string> FamiliesOf(std::string_view family, FaceKind kind) {
    static const char* const sans[] = {"Liberation Sans", "DejaVu Sans", "Noto Sans", "sans-serif"};
    static const char* const serif[] = {"Liberation Serif", "DejaVu Serif", "Noto Serif", "serif"};
    static const char* const mono[] = {"DejaVu Sans Mono", "Liberation Mono", "Noto Sans Mono", "monospace"};
    std::vector<std::string> families{std::string(family)};
    const auto add = [&families](const auto& list) {
        for (const char* name : list)
            if (!NamesEqual(name, families.front())) families.emplace_back(name);
    };
    if (kind == FaceKind::Serif) add(serif);
    else if (kind == FaceKind::Mono) add(mono);
    else add(sans);
    return families;
}

}  // namespace

FaceSubstitute SubstituteFace(std::string_view face, int weight) {
    struct Row {
        const char* face;
        const char* family;
        int minimumWeight;
        FaceKind kind;
    };
    static const Row rows[] = {
        {"Calibri", "Carlito", 0, FaceKind::Sans},
        {"Cambria", "Caladea", 0, FaceKind::Serif},
        {"Consolas", "DejaVu Sans Mono", 0, FaceKind::Mono},
        {"Courier New", "Liberation Mono", 0, FaceKind::Mono},
        {"Segoe UI", "DejaVu Sans", 0, FaceKind::Sans},
        {"Segoe UI Semibold", "DejaVu Sans", 600, FaceKind::Sans},
        {"Candara", "Carlito", 0, FaceKind::Sans},
        {"Corbel", "Carlito", 0, FaceKind::Sans},
        {"Nina", "Carlito", 0, FaceKind::Sans},
    };
    // The first matching row decides; the weight is raised to the row's minimum, so the semibold
    // row asked at 400 gives 600, while at 700 it stays 700.
    for (const Row& row : rows)
        if (NamesEqual(row.face, face))
            return {row.family, weight < row.minimumWeight ? row.minimumWeight : weight, FamiliesOf(row.family, row.kind)};
    // A face not in the table is kept as given and falls back to sans-serif faces, whatever its
    // real kind.
    return {std::string(face), weight, FamiliesOf(face, FaceKind::Sans)};
}

// Negative and positive heights give the same size, and 0 is clamped to 1; e.g. -13 gives 13.
int FontPixelSize(int height) {
    int size = std::abs(height);
    return size < 1 ? 1 : size;
}
