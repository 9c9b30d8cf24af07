/*
 * Sets the core pump hook to a function that delivers pending Qt events once; the flag makes
 * nested calls, and calls without an application object, return at once.
 */
#include "InterfacePump.h"

#include <QCoreApplication>

#include "core/Pump.h"

namespace {

bool pumping = false;  // interface thread only

void PumpPendingEvents() {
    if (pumping || !QCoreApplication::instance()) return;
    pumping = true;
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    pumping = false;
}

}  // namespace

void InstallInterfacePump() { SetPumpHook(&PumpPendingEvents); }

void RemoveInterfacePump() { SetPumpHook({}); }
