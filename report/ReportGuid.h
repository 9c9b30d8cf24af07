#pragma once
// The identifier of a report build ("guid"): eight upper-case hexadecimal digits, unique
// among the builds of one run of the program. The application finds a report again by it
// when a notification about that report arrives later, when the report may already be gone.
//
// The n-th build of a run (counting from 0) gets the same identifier in every run: the
// counter goes through a fixed permutation of the 32-bit numbers so the texts look unrelated.
#include <cstdint>
#include <string>

// The quadratic-residue permutation over the prime 2^32 - 5: every value below the prime
// maps to a distinct value below it; the five values from the prime up map to themselves.
std::uint32_t PermuteIdentifier(std::uint32_t x);

// The identifier of the n-th build of a run.
std::string ReportGuidText(std::uint32_t n);

// The identifier of the next build of this run (thread-safe).
std::string NextReportGuid();

// The numeric value of an identifier text, as notifications carry it; 0 when the text is
// not eight hexadecimal digits.
std::uint32_t ReportGuidValue(const std::string& guid);
