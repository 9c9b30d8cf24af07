#pragma once
// Waiting on the interface thread for work that runs elsewhere, with the window kept alive:
// events are handled meanwhile, so it repaints and its progress display takes clicks.
#include <functional>

// Handles events until done() answers true, checking every few milliseconds. Without
// userInput, mouse and keyboard events wait until afterwards.
void WaitWhileHandlingEvents(const std::function<bool()>& done, bool userInput);

// Runs work on a thread of its own and waits for it as above, without user input.
void RunOffInterfaceThread(const std::function<void()>& work);
