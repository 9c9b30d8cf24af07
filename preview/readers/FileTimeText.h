#pragma once
// Text of a file time (100-ns units since 1 January 1601) stored in a document property set.
#include <cstdint>
#include <string>

// "-" for 0; below 1 January 1900 the value is a duration (such as a document's total edit
// time) written "d.hh:mm:ss", the days and their point left out when there are none; any
// other value is the stored time as it is, without conversion to local time, written
// "yyyy MMM dd HH:mm" (month names of the process's time locale; "" past the time range).
std::string PropertyFileTimeText(std::uint64_t fileTime);
