#pragma once
// What the programs ask of the desktop: open a file or a folder with its default application
// (the file manager for a folder), and move a file to the trash. The desktop program's views
// reach it through DesktopShell(); tests install their own so nothing opens on the machine
// that runs them.
//
// Paths are raw bytes (names from disk need not be UTF-8); they are turned into URIs by GIO's
// URI builder, never by pasting text, and no shell ever sees them.
#include <string>
#include <string_view>

class IDesktopShell {
public:
    virtual ~IDesktopShell() = default;
    // Opens the file or folder at path with the desktop's default application, without
    // waiting for it. anchor, when not empty, becomes the URI's fragment (help pages). False,
    // with the reason in error, when nothing could be started.
    virtual bool Open(const std::string& path, std::string_view anchor, std::string* error) = 0;
    // True when the desktop has a default application for the file's type.
    virtual bool HasDefaultApplication(const std::string& path) = 0;
    // Moves the file or link to the trash; never deletes instead (platform/Trash.h).
    virtual bool MoveToTrash(const std::string& path, std::string* error) = 0;
};

// The desktop's shell through GIO.
class GioDesktopShell : public IDesktopShell {
public:
    bool Open(const std::string& path, std::string_view anchor, std::string* error) override;
    bool HasDefaultApplication(const std::string& path) override;
    bool MoveToTrash(const std::string& path, std::string* error) override;
};

// The shell the programs use: the installed one, or GIO's.
IDesktopShell& DesktopShell();
// Installs shell (not owned) for the whole process; null brings GIO's back.
void SetDesktopShell(IDesktopShell* shell);

// The file: URI of a path with an optional fragment, built from the path's bytes.
std::string FileUri(const std::string& path, std::string_view anchor = {});
