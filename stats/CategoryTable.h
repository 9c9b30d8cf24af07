#pragma once
// The built-in statistics categories: titles and descriptions (language section "stats"
// with the English defaults), node keys, tree shape, kinds, colours and the extension lists
// that decide the file type categories.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Kinds of category nodes (the node's "type" property and its DItem kind).
enum CategoryKind : int {
    kCategoryLeaf = 0,     // counted directly
    kCategoryGroup = 1,    // values are the sums of its children
    kCategoryList = 2,     // values are the sums of the categories named in its "list"
    kCategoryBranch = 3,   // holds categories created while scanning
    kCategorySection = 4,  // a top-level section; has no values of its own
};

// The label stored beside a kind in the "type" property.
const char* CategoryKindLabel(int kind);

struct BuiltInCategory {
    std::string_view lookup;        // language key of the title; "desc." + lookup for the description
    std::string_view title;         // compiled default title
    std::string_view key;           // node key; empty for a section without one
    std::string_view parentLookup;  // lookup key of the parent; empty for the root
    int kind = kCategoryLeaf;
    std::string_view extensions;    // "bmp | dib": entered into the type map
    std::string_view description;   // compiled default description; empty for none
    int hue = -1;                   // colour (hue, shade); hue -1 for no colour
    int shade = 0;
    bool extendedOnly = false;      // built only for extended statistics
};

// Every built-in category in creation order (parents before their children).
std::span<const BuiltInCategory> BuiltInCategories();

// The built-in category with that node key, or null.
const BuiltInCategory* FindBuiltInCategory(std::string_view key);

// An extension list split at "|", each piece trimmed of bytes up to 32; empty pieces dropped.
std::vector<std::string> SplitExtensionList(std::string_view list);

// Keys of the time categories in the order of their ranges, and of the size classes.
inline constexpr std::string_view kTimeKeys[] = {"md.lamo", "md.lawe", "md.cuwe", "md.cuda",
                                                 "md.year", "md.2years", "md.old"};
inline constexpr std::string_view kSizeKeys[] = {"sz.null", "sz.small", "sz.medium", "sz.large", "sz.extra"};

inline constexpr std::string_view kTemporaryKey = "tmp.temp";
inline constexpr std::string_view kAssociationsKey = "assoc";
inline constexpr std::string_view kExtensionsKey = "exten";
