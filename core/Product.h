#pragma once
// The product's names and version texts, used for file names, titles and the log.

namespace product {
inline constexpr const char* kMaker = "Marlith";
inline constexpr const char* kWord = "Folvane";                 // Folvane.properties, Folvane.log
inline constexpr const char* kTitle = "Marlith Folvane";        // window title, "app.title"
inline constexpr const char* kFullName = "Marlith Folvane Disk Space Analyzer";  // "app.name"
inline constexpr const char* kVersionText = "1.4.20 ";          // "app.version", trailing blank kept
inline constexpr const char* kBuildText = "1.4.20.3 ";          // "Build" of the environment line
}  // namespace product
