#pragma once
// The name hash that keys association categories, snapshot nodes, history folders and the
// folder options table: the CRC-32 register loop (reflected polynomial 0xEDB88320) started
// at 0xFFFFFFFF, each byte taken as a signed byte and replaced by its absolute value, with
// no final inversion. Stored values depend on every one of these details.
#include <cstdint>
#include <string>
#include <string_view>

std::uint32_t NameHash(std::string_view text);

// The descriptor of a folder signature: the hash over the signature with "/" turned into
// "\" and a trailing "\" added when missing, as eight upper-case hexadecimal digits. A "\"
// in the signature (part of a folder's name) is turned into "/", so it never reads as a
// separator: every signature without "\" keeps its descriptor, and "a\b" differs from "a/b".
std::uint32_t SignatureHash(std::string_view signature);
std::string SignatureDescriptor(std::string_view signature);
