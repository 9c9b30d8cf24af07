#pragma once
// What the application needs from its list of open reports: the count for the memory check,
// a folder handed over by a later start, and the stop and close at shutdown.
#include <string>

class IReportList {
public:
    virtual ~IReportList() = default;
    // Open reports (finished builds in the list).
    virtual int Count() const = 0;
    // Starts a report for the folder; false when none was started.
    virtual bool NewReport(const std::string& folder) = 0;
    // Shutdown: stops a build that is still running and waits for it.
    virtual void StopBuilding() = 0;
    // Shutdown: closes every report.
    virtual void CloseAll() = 0;
};
