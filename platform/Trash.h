#pragma once
// Moving files to the user's trash (the freedesktop trash, through GIO), so a
// deletion can be undone from the desktop's trash folder.
#include <string>

// Moves the file or link at path to the trash. False, with a readable reason in error when
// given, when it could not be trashed (no trash on that file system, no permission, missing
// file ...). Never deletes instead: a file that cannot be trashed stays where it was.
bool MoveToTrash(const std::string& path, std::string* error = nullptr);
