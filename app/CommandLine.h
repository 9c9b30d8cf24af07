#pragma once
// The program's command line: "-name:value" arguments are kept under their name, any other
// argument under "file" (the folder to open a report for).
#include <string>
#include <vector>

#include "core/Props.h"

// Fills target from the arguments after the program name. "-name" without a colon keeps
// name with an empty value; a later argument of the same name replaces an earlier one.
void ParseCommandLine(const std::vector<std::string>& arguments, DProps& target);
