#pragma once
// One entry point per own binary reader, taking raw bytes: the fuzz targets and the
// robustness test drive the readers through these.
#include <cstddef>
#include <cstdint>

// Opens the bytes as a compound file and reads every property set the readers try.
void RunCompoundFileReader(const std::uint8_t* data, std::size_t size);
// Reads the bytes as a property set stream, for every set the readers try.
void RunPropertySetReader(const std::uint8_t* data, std::size_t size);
// Reads the bytes as a PE file and, separately, as a bare version resource block.
void RunVersionResourceReader(const std::uint8_t* data, std::size_t size);
// Reads the bytes as the end of a song file.
void RunId3v1Reader(const std::uint8_t* data, std::size_t size);
