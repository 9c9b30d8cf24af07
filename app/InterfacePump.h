#pragma once
// Lets the interface thread stay responsive while it waits for a worker (a rebuild, a
// comparison scan): core waits call the pump hook, which this installs for the calling
// thread.
//
// The hook delivers the events already waiting and returns; a call made from inside an
// event it is delivering does nothing, so a wait nested in a handler never re-enters the
// half-done operation that started it.
void InstallInterfacePump();
void RemoveInterfacePump();
