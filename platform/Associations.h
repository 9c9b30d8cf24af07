#pragma once
// What the desktop knows about a kind of file, by its extension: the name of the application
// that opens it by default ("Text Editor") and the name of the document type ("plain text
// document"). Both follow the freedesktop MIME rules through GIO, reading only local files
// (the shared MIME database and the applications' desktop entries); no session bus, no
// network.
//
// Answers are cached per extension for the life of the process, so each extension costs at
// most one look-up. Every function may be called from any thread.
#include <string>
#include <string_view>

// The display name of the default application for files with this extension (without the
// dot, any case); empty when the extension is empty, its type is unknown or nothing is
// registered to open it.
std::string DefaultApplicationName(std::string_view extension);

// The description of the extension's content type; empty when the extension is empty or its
// type is unknown.
std::string DocumentTypeName(std::string_view extension);
