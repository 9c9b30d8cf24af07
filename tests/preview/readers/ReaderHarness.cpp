/*
 * Adapts each binary reader to a function of raw bytes, which the fuzz targets and the robustness
 * test both call. Every result goes into local objects that are dropped on return, so a run only
 * shows whether the reader survives the input.
 */
#include "ReaderHarness.h"

#include <memory>
#include <span>
#include <vector>

#include "core/Props.h"
#include "preview/readers/ByteSource.h"
#include "preview/readers/CodePage.h"
#include "preview/readers/CompoundFile.h"
#include "preview/readers/Id3v1.h"
#include "preview/readers/PropertySet.h"
#include "preview/readers/VersionResource.h"

void RunCompoundFileReader(const std::uint8_t* data, std::size_t size) {
    CompoundFile file;
    // A failed Open ends the run before any stream is read.
    if (!file.Open(std::make_unique<MemorySource>(std::span(data, size)))) return;
    std::vector<std::uint8_t> stream;
    // Each root stream is read with a cap of 1u << 20 = 1,048,576 bytes into the one reused
    // buffer. The contents are not looked at.
    for (const std::u16string& name : file.RootStreamNames()) file.ReadRootStream(name, 1u << 20, stream);
    for (const Fmtid& fmtid : PropertySetsTried()) {
        // A property set whose stream is absent or unreadable is skipped.
        if (!file.ReadRootStream(PropertySetStreamName(fmtid), 1u << 20, stream)) continue;
        DProps out;
        ReadPropertySet(stream, fmtid, codepage::kWindowsWestern, out);
    }
}

void RunPropertySetReader(const std::uint8_t* data, std::size_t size) {
    for (const Fmtid& fmtid : PropertySetsTried()) {
        DProps out;
        ReadPropertySet(std::span(data, size), fmtid, codepage::kWindowsWestern, out);
    }
}

void RunVersionResourceReader(const std::uint8_t* data, std::size_t size) {
    VersionInfo info;
    DProps out;
    MemorySource source(std::span(data, size));
    std::vector<std::uint8_t> resource;
    // The input is tried first as a PE file and then as a bare block, and info and out carry over
    // between the two attempts.
    if (ExtractVersionResource(source, resource) && ParseVersionInfo(resource, info)) CollectVersionStrings(info, out);
    if (ParseVersionInfo(std::span(data, size), info)) CollectVersionStrings(info, out);
}

void RunId3v1Reader(const std::uint8_t* data, std::size_t size) {
    DProps out;
    ReadId3v1(std::span(data, size), codepage::kWindowsWestern, out);
}
