#pragma once
// Small process-unique thread identifiers: 0 means "no thread", so a lock's owner and a
// thread object's identifier can be compared and cleared with plain integers.
#include <cstdint>

using ThreadId = std::uint64_t;

// The identifier of the calling thread (never 0).
ThreadId CurrentThreadId();
