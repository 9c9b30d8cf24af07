#pragma once
// The result tree of a comparison, as the compare dialog and the command-line companion read
// it. Each result item is a DItem titled with its folder's name ("." for the root) that
// carries a copy of a folder record (the base folder's, or the compared folder's for a
// created one) and these properties:
//
//   "name"        the folder's name
//   "base"        the path of its parent below the compared roots, "/" between names; empty
//                 for the root and its children
//   "path.base"   full path of the base folder (absent for created folders)
//   "path.comp"   full path of the compared folder (absent for deleted folders)
//   "flags"       the bits below
//   "sumsize", "sumfile", "sumfold", "fldsize", "fldfile", "fldfold"
//                 signed differences, compared minus base, each present only when its bit is
//                 set in "flags"
//   "error", "error.text"   copied from a folder that could not be read (the compared one
//                 first), so a view can show why its values look the way they do
#include <cstdint>
#include <string>
#include <vector>

#include "model/DItem.h"

namespace compare_flag {
inline constexpr int kBelowChanged = 0x1;  // some folder below this one changed
inline constexpr int kCreated = 0x2;       // only in the compared tree
inline constexpr int kDeleted = 0x4;       // only in the base tree
inline constexpr int kSumSize = 0x8;
inline constexpr int kSumFile = 0x10;
inline constexpr int kSumFold = 0x20;
inline constexpr int kFldSize = 0x40;
inline constexpr int kFldFile = 0x80;
inline constexpr int kFldFold = 0x100;
// The folder's own files or its direct subfolders changed.
inline constexpr int kOwnChanges = kFldSize | kFldFile | kFldFold;
}  // namespace compare_flag

// The difference keys and their presence bits.
namespace compare_key {
inline constexpr const char* kSumSize = "sumsize";  // total size, subfolders included
inline constexpr const char* kSumFile = "sumfile";  // total number of files
inline constexpr const char* kSumFold = "sumfold";  // number of direct subfolders
inline constexpr const char* kFldSize = "fldsize";  // size of the folder's own files
inline constexpr const char* kFldFile = "fldfile";  // number of the folder's own files
inline constexpr const char* kFldFold = "fldfold";  // direct subfolders, kept with the own-files values
}  // namespace compare_key

// Status codes, in the order of the "status" names of the language section "dialog.compare".
enum CompareStatus : int {
    kStatusNoChanges = 0,
    kStatusChanged = 1,
    kStatusSubfoldersChanged = 2,
    kStatusCreated = 3,
    kStatusDeleted = 4,
};

// The "flags" of a result item (0 for none).
int CompareFlagsOf(const DItem& item);

// The status names of the language, indexed by CompareStatus (read the language once per
// list or view, not once per row).
std::vector<std::string> CompareStatusNames();
