#pragma once
// Copies the resources of type "INSTALL" (the help archive, META.TXT, the style sheets) into
// the application data folder when the program's version changes: each into the "DATA"
// folder, and the help archive unpacked into "HELP".
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/SettingsStore.h"

// A resource to install: its name (the file name in "DATA") and its bytes.
struct InstallResource {
    std::string name;
    std::string_view data;
};

// The version text as a number: the first four "."-separated fields (leading decimal digits
// of each, 0 when missing) as field1 << 24 | field2 << 16 | field3 << 8 | field4.
std::uint32_t VersionNumber(std::string_view versionText);

// True when the stored version is blank or differs from the build's in the first three
// fields (a change of the fourth field alone needs no installation).
bool InstallationNeeded(std::string_view storedVersion, std::string_view buildVersion);

// The program's "INSTALL" resources in table order.
std::vector<InstallResource> EmbeddedInstallResources();

struct InstallOutcome {
    bool installed = false;  // the folders were written anew
    bool firstInstallation = false;
    int helpFiles = 0;       // pages unpacked into "HELP"
    std::vector<std::string> problems;  // one line per resource that could not be installed
};

class ResourceInstaller {
public:
    ResourceInstaller(std::string dataFolder, std::string buildVersion, std::vector<InstallResource> resources);

    // Reads and updates the store's "version" entry and installs when needed, or when "DATA"
    // or "HELP" is missing. logLine receives the log lines (without their ">> " prefix).
    InstallOutcome Run(DSettingsStore& store, const std::function<void(const std::string&)>& logLine);

private:
    bool InstallOne(const InstallResource& resource, InstallOutcome& outcome);

    std::string dataFolder_;
    std::string buildVersion_;
    std::vector<InstallResource> resources_;
};
