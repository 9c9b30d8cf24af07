// folvane-cli props FILE: what the property readers find in a file.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "Commands.h"
#include "Diagnostics.h"
#include "ExitCodes.h"
#include "Json.h"
#include "OutputFile.h"
#include "TextTable.h"
#include "core/Format.h"
#include "core/Language.h"
#include "preview/readers/DFileProps.h"
#include "preview/readers/DZIP.h"
#include "preview/readers/DocumentProperties.h"
#include "preview/readers/Id3v1.h"
#include "preview/readers/ImageTags.h"

namespace {

constexpr std::string_view kCommand = "props";
// 8-bit texts that name no code page of their own are read as Western European, as the
// program reads them by default.
constexpr int kCodePage = 1252;

// One member of a zip as DZIP lists it: the uncompressed size and the packed size.
struct ArchiveEntry {
    std::string name;
    std::uint64_t size = 0;
    std::uint64_t compressedSize = 0;
};

// Everything `props` prints. ReadProperties fills it once, and then PropertiesText or
// PropertiesJson renders it.
struct FileProperties {
    std::string path;
    std::int64_t size = 0;
    FileTime modified = 0;
    // Each group with the prefix of its labels in the language's "preview" section.
    DProps document, picture, song;
    // Tells "not an archive" (null in JSON, no section in text) apart from an archive with zero
    // entries (an empty array, "0 entries").
    bool isArchive = false;
    std::vector<ArchiveEntry> archive;
};

// Size and time come from the stat the caller already made. Each reader fills its own group, and a
// reader that finds nothing leaves its group empty.
FileProperties ReadProperties(const std::string& path, const struct stat& st) {
    FileProperties props;
    props.path = path;
    props.size = st.st_size;
    props.modified = LocalFileTimeFromTimespec(st.st_mtim);
    // Document properties are read only when DocumentPropertiesMethod names a method for this
    // path; otherwise the group stays empty.
    if (!DocumentPropertiesMethod(path).empty()) {
        DFileProps reader;
        ReadDocumentProperties(path, reader, DProps(), props.document);
    }
    ReadImageTagsFromFile(path, kCodePage, props.picture);
    ReadSongTagFromFile(path, kCodePage, props.song);
    DZIP zip;
    // A negative count means the file did not open as a zip; zero or more is the number of entries
    // to walk.
    const int count = zip.Open(path);
    props.isArchive = count >= 0;
    for (int i = 0; i < count; ++i) {
        const DZIPEntry entry = zip.EntryAt(i);
        // Entries reported as not valid are skipped, so the listed count can be smaller than
        // count.
        if (entry.valid) props.archive.push_back({entry.name, entry.size, entry.compressedSize});
    }
    return props;
}

// The program's label of an entry ("Manufacturer" for the picture tag "0x010f"), or its
// own name.
std::string Label(std::string_view labelPrefix, const std::string& name) {
    // name is both the end of the language key and the text used when no label exists;
    // AddGroupText relies on this by comparing the result with name.
    return LangText("preview", std::string(labelPrefix) + name, name);
}

// An empty group adds nothing, not even its title. A translated label keeps the raw name in
// parentheses, for example "Manufacturer (0x010f)".
void AddGroupText(std::string& out, std::string_view title, const DProps& values, std::string_view labelPrefix) {
    if (values.Count() == 0) return;
    TextTable table({TextTable::Align::Left, TextTable::Align::Left});
    for (int i = 0; i < values.Count(); ++i) {
        const std::string name = values.NameAt(i);
        std::string label = Label(labelPrefix, name);
        if (label != name) label += " (" + name + ")";
        table.AddRow({PrintableName(label), PrintableName(values.ValueAt(i))});
    }
    out += "\n" + std::string(title) + "\n" + table.Render("  ");
}

std::string PropertiesText(const FileProperties& props) {
    // The labels are padded to ten characters so that the values line up.
    std::string out = "File      " + PrintableName(props.path) + "\n";
    // The size appears twice, once in the program's size format and once as an exact byte count.
    out += "Size      " + FormatValue(valuekind::kSize, props.size) + " (" + std::to_string(props.size) + " bytes)\n";
    out += "Modified  " + FormatValue(valuekind::kDateTime, props.modified) + "\n";
    // The label prefix depends on the method: "docProps" files use "docx." labels, and all others
    // use "propid.".
    AddGroupText(out, "Document properties", props.document,
                 DocumentPropertiesMethod(props.path) == "docProps" ? "docx." : "propid.");
    AddGroupText(out, "Picture tags", props.picture, "exif.");
    AddGroupText(out, "Song tag", props.song, "mpeg.");
    if (props.isArchive) {
        TextTable table({TextTable::Align::Right, TextTable::Align::Right, TextTable::Align::Left});
        table.AddRow({"Size", "Packed", "Name"});
        for (const ArchiveEntry& entry : props.archive)
            table.AddRow({std::to_string(entry.size), std::to_string(entry.compressedSize), PrintableName(entry.name)});
        // The count in the heading is the number of listed entries, after invalid ones were
        // skipped.
        out += "\nArchive (" + std::to_string(props.archive.size()) + " entries)\n" + table.Render("  ");
    }
    return out;
}

// Unlike the text output, the key is always written, with an empty object for an empty group.
// Every value is a string.
void WriteGroup(JsonWriter& json, std::string_view key, const DProps& values) {
    json.Key(key);
    json.BeginObject();
    for (int i = 0; i < values.Count(); ++i) {
        json.Key(values.NameAt(i));
        json.String(values.ValueAt(i));
    }
    json.EndObject();
}

std::string PropertiesJson(const FileProperties& props) {
    JsonWriter json;
    json.BeginObject();
    json.Key("path");
    json.String(props.path);
    json.Key("size");
    json.Number(props.size);
    json.Key("modified");
    json.Time(props.modified);
    WriteGroup(json, "document", props.document);
    WriteGroup(json, "picture", props.picture);
    WriteGroup(json, "song", props.song);
    json.Key("archive");
    if (!props.isArchive) {
        json.Null();
    } else {
        json.BeginArray();
        for (const ArchiveEntry& entry : props.archive) {
            json.BeginObject();
            json.Key("name");
            json.String(entry.name);
            json.Key("size");
            // The unsigned sizes are written through the signed number call.
            json.Number(static_cast<std::int64_t>(entry.size));
            json.Key("compressed_size");
            json.Number(static_cast<std::int64_t>(entry.compressedSize));
            json.EndObject();
        }
        json.EndArray();
    }
    json.EndObject();
    return json.Finish();
}

}  // namespace

// Usage problems end through BadUsage before the file is touched. File problems end through Fail,
// and the result goes to standard output.
int RunProps(const Arguments& args, const CliContext& context) {
    (void)context;
    if (args.Positionals().size() != 1) return BadUsage(kCommand, "props needs exactly one FILE");
    if (std::string problem = EmptyPathProblem(args.Positionals(), "FILE"); !problem.empty())
        return BadUsage(kCommand, problem);
    // Without --format the output is text; only "text" and "json" are accepted.
    const auto format = CheckChoice(args.Has("format") ? args.Value("format") : "text", {"text", "json"});
    if (!format) return BadUsage(kCommand, "--format must be 'text' or 'json'");
    const std::string path = AbsolutePath(args.Positionals()[0]);
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return Fail("cannot read " + path + ": " + (errno == ENOENT ? "no such file" : std::strerror(errno)));
    if (S_ISDIR(st.st_mode)) return Fail("cannot read " + path + ": a folder (props reads files)");
    // A file that cannot be opened would read as one without properties.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return Fail("cannot read " + path + ": " + std::strerror(errno));
    ::close(fd);

    const FileProperties props = ReadProperties(path, st);
    const std::string text = *format == "json" ? PropertiesJson(props) : PropertiesText(props);
    // An empty path means standard output, as in WriteOutput.
    if (std::string problem = WriteFailure({}, text); !problem.empty()) return Fail(problem);
    return exitcode::kDone;
}
