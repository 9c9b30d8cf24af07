/*
 * Escapes in one pass: the five markup characters become entities, and every other byte, UTF-8
 * included, is copied unchanged.
 */
#include "TextEscape.h"

std::string EscapeXmlText(std::string_view text, std::string_view apostrophe) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            case '\'': out += apostrophe; break;
            default: out += c;
        }
    }
    return out;
}
