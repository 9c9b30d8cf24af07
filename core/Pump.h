#pragma once
// Waiting threads "dispatch their window messages" so the interface stays responsive.
// The core has no windows: a program installs one pump hook for its interface thread, and
// PumpOneMessage runs it only on that thread. Worker threads pump nothing.
#include <functional>

// Installs the hook for the calling thread (pass an empty function to remove it).
// The hook must dispatch at most one pending event and must never re-enter a half-done
// operation of the caller.
void SetPumpHook(std::function<void()> hook);

// Runs the hook when the calling thread is the one that installed it; otherwise nothing.
void PumpOneMessage();

// True when the calling thread is the pumping (interface) thread.
bool IsPumpThread();
