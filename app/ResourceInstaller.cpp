/*
 * Decides from the stored and built versions whether the embedded install resources must be
 * written again, and writes them into the data folder. Run records the build version in the store.
 * When an install is needed or a folder is missing, it deletes "DATA" and "HELP" and calls
 * InstallOne for each resource. InstallOne writes the resource into "DATA", unpacks ".zip" ones
 * into "HELP" and deletes the written archive. Failures are collected as text lines in the outcome
 * and do not stop the run.
 */
#include "ResourceInstaller.h"

#include <strings.h>

#include <filesystem>
#include <system_error>

#include "EmbeddedResources.h"
#include "ZipExtractor.h"
#include "core/FileUtil.h"
#include "core/Settings.h"
#include "platform/AppFolders.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kVersionKey = "version";
constexpr const char* kDataFolder = "DATA";
constexpr const char* kHelpFolder = "HELP";

bool IsFolder(const std::string& path) {
    std::error_code error;
    // symlink_status never takes a link as a folder, so a link in place of DATA or HELP makes Run
    // reinstall. With the error_code form, a missing path answers false instead of throwing.
    return fs::is_directory(fs::symlink_status(path, error));
}

// Resource names become file names: a plain name only.
bool IsPlainFileName(std::string_view name) {
    // Names that are ".", "..", or contain a slash or a NUL byte are refused, so a resource can
    // only land directly inside "DATA".
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos &&
           name.find('\0') == std::string_view::npos;
}

bool HasZipExtension(std::string_view name) {
    // The size check needs at least one character before the extension, so ".zip" alone is no
    // archive; case is ignored, so "HELP.ZIP" counts.
    return name.size() > 4 && strncasecmp(name.data() + name.size() - 4, ".zip", 4) == 0;
}

}  // namespace

std::uint32_t VersionNumber(std::string_view versionText) {
    std::uint32_t number = 0;
    for (int field = 0; field < 4; ++field) {
        // A missing field comes back empty and adds 0.
        const std::string text = GetField(versionText, field, '.', true);
        std::uint32_t value = 0;
        for (char c : text) {
            // Digits are read up to the first non-digit, so "3rc1" gives 3.
            if (c < '0' || c > '9') break;
            value = value * 10 + static_cast<std::uint32_t>(c - '0');
        }
        number += value << (8 * (3 - field));
    }
    return number;
}

bool InstallationNeeded(std::string_view storedVersion, std::string_view buildVersion) {
    if (TrimSettingText(storedVersion).empty()) return true;
    return (VersionNumber(storedVersion) >> 8) != (VersionNumber(buildVersion) >> 8);
}

std::vector<InstallResource> EmbeddedInstallResources() {
    std::vector<InstallResource> list;
    for (const EmbeddedResource& resource : EmbeddedResources()) {
        // Resources without a type are skipped, and the type is compared without regard to case.
        // data views the embedded bytes.
        if (resource.type && strcasecmp(resource.type, "INSTALL") == 0)
            list.push_back({resource.name, std::string_view(reinterpret_cast<const char*>(resource.data), resource.size)});
    }
    return list;
}

ResourceInstaller::ResourceInstaller(std::string dataFolder, std::string buildVersion,
                                     std::vector<InstallResource> resources)
    : dataFolder_(std::move(dataFolder)), buildVersion_(std::move(buildVersion)), resources_(std::move(resources)) {}

InstallOutcome ResourceInstaller::Run(DSettingsStore& store, const std::function<void(const std::string&)>& logLine) {
    InstallOutcome outcome;
    const std::string stored = store.ReadSetting(kVersionKey);
    outcome.firstInstallation = TrimSettingText(stored).empty();
    const bool needed = InstallationNeeded(stored, buildVersion_);
    // The build version is stored before any file is written, whether or not an install follows.
    store.WriteSetting(kVersionKey, buildVersion_);
    // Without a data folder, only the version entry is updated.
    if (dataFolder_.empty()) return outcome;

    const std::string dataPath = appfolders::JoinPath(dataFolder_, kDataFolder);
    const std::string helpPath = appfolders::JoinPath(dataFolder_, kHelpFolder);
    // Even with matching versions, a missing DATA or HELP folder triggers a full reinstall.
    if (!needed && IsFolder(dataPath) && IsFolder(helpPath)) return outcome;

    if (logLine)
        logLine(std::string("Resources ") + (outcome.firstInstallation ? "installed" : "updated") + " for version " +
                buildVersion_);
    std::error_code error;
    // remove_all removes a link in place of either folder, never what it points to.
    fs::remove_all(dataPath, error);
    // Both folders are cleared whole, so files from an older version do not remain beside the new
    // ones.
    fs::remove_all(helpPath, error);
    for (const InstallResource& resource : resources_) InstallOne(resource, outcome);
    // installed is set even when problems were recorded; the problems list names the resources
    // that failed.
    outcome.installed = true;
    if (logLine)
        for (const std::string& problem : outcome.problems) logLine(problem);
    return outcome;
}

bool ResourceInstaller::InstallOne(const InstallResource& resource, InstallOutcome& outcome) {
    const std::string dataPath = appfolders::JoinPath(dataFolder_, kDataFolder);
    if (!IsPlainFileName(resource.name)) {
        outcome.problems.push_back("Resource name refused: " + resource.name);
        return false;
    }
    std::error_code error;
    // create_directory's own result is not used; the IsFolder check below decides, so an existing
    // folder passes and a link in its place does not.
    fs::create_directory(dataPath, error);
    if (!IsFolder(dataPath)) {
        outcome.problems.push_back("Cannot create directory " + dataPath);
        return false;
    }
    const std::string file = appfolders::JoinPath(dataPath, resource.name);
    if (!WriteFileAtomically(file, resource.data)) {
        outcome.problems.push_back("Cannot write " + file);
        return false;
    }
    // Only ".zip" resources go further; the others stay in DATA.
    if (!HasZipExtension(resource.name)) return true;

    const std::string helpPath = appfolders::JoinPath(dataFolder_, kHelpFolder);
    fs::create_directory(helpPath, error);
    bool ok = IsFolder(helpPath);
    if (ok) {
        const ZipExtractResult unpacked = ZipExtractor::ExtractAll(file, helpPath);
        outcome.helpFiles += unpacked.extracted;
        // A report is added when the archive could not be opened or had any failed or refused
        // entry; helpFiles still counts what was extracted.
        if (!unpacked.opened || unpacked.failed > 0 || unpacked.refused > 0) {
            outcome.problems.push_back("Archive " + resource.name + ": " + std::to_string(unpacked.failed) +
                                       " entries failed, " + std::to_string(unpacked.refused) + " refused");
            ok = false;
        }
    } else {
        outcome.problems.push_back("Cannot create directory " + helpPath);
    }
    // The archive file is removed from DATA whether or not unpacking succeeded.
    fs::remove(file, error);
    return ok;
}
