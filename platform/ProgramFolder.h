#pragma once
// The folder the running program was started from (the folder of /proc/self/exe): where a
// language override file and "$APPPATH" paths are looked for.
#include <string>

// Without a trailing "/" (except "/" itself); empty when the system does not tell.
std::string ProgramFolder();
