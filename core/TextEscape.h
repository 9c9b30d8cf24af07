#pragma once
// Escaping of text put into XML-like documents (the markup of the views, exported HTML).
#include <string>
#include <string_view>

// Replaces &, <, >, " and ' by entities, so the text can stand in element content and in
// quoted attribute values. The apostrophe's entity is the caller's: HTML readers know
// "&#39;" everywhere, XML also knows "&apos;".
std::string EscapeXmlText(std::string_view text, std::string_view apostrophe = "&#39;");
