#pragma once
// The application's named fonts ("normal", "bold", ... "extra.2b") and the free faces that
// stand in for the faces they were designed with.
//
// Other components ask for fonts by these names only. The table keeps the design values
// (face, height, weight); a negative height h means a pixel size of |h|.
#include <string>
#include <string_view>
#include <vector>

struct FontDesign {
    std::string name;    // "normal"
    std::string face;    // the design face, "Nina"
    int height = -13;    // negative: pixel size of |height|
    int weight = 400;    // 400 normal, 700 bold
    bool italic = false;
    bool underline = false;
};

// The design of a named font; false when the name is not in the table (names match without
// regard to case).
bool FindFontDesign(std::string_view name, FontDesign& out);
// Every named font, in table order.
const std::vector<FontDesign>& NamedFontDesigns();

// The installed face that stands in for a design face, and the weight to ask it for.
// families lists the faces to ask for in order: the stand-in first, then common faces of the
// same kind (sans serif, serif, monospace), then the generic family, so a machine without the
// stand-in still draws every text in a face of the same kind instead of an arbitrary one.
struct FaceSubstitute {
    std::string family;
    int weight;
    std::vector<std::string> families;
};
// Calibri -> Carlito, Cambria -> Caladea, Consolas -> DejaVu Sans Mono, Courier New ->
// Liberation Mono, Segoe UI -> DejaVu Sans, Segoe UI Semibold -> DejaVu Sans at semibold
// (600, or the table's weight when heavier). Candara, Corbel and Nina are compact humanist
// faces: Carlito keeps their narrow widths, where DejaVu Sans would run about a fifth wider
// and overflow places sized for them. Any other face is kept as it is.
FaceSubstitute SubstituteFace(std::string_view face, int weight);

// Pixel size of a design height: |height|, at least 1.
int FontPixelSize(int height);
