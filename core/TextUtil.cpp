/*
 * JoinPath puts exactly one '/' between folder and name, and TrimBlanks narrows the view without
 * copying, so its result points into the caller's text.
 */
#include "TextUtil.h"

std::string JoinPath(std::string_view folder, std::string_view name) {
    std::string path;
    path.reserve(folder.size() + 1 + name.size());
    path.append(folder);
    if (!path.empty() && path.back() != '/') path += '/';
    path.append(name);
    return path;
}

std::string_view TrimBlanks(std::string_view text) {
    while (!text.empty() && static_cast<unsigned char>(text.front()) <= 32) text.remove_prefix(1);
    while (!text.empty() && static_cast<unsigned char>(text.back()) <= 32) text.remove_suffix(1);
    return text;
}
