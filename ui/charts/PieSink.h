#pragma once
// Where a ring chart's builder puts its items and free labels: the chart control, or a
// recorder in tests. The keys are those of DCCPie (DCCPie.h).
#include "core/Props.h"

class IPieSink {
public:
    virtual ~IPieSink() = default;
    virtual void AddItem(const DProps& item) = 0;
    virtual void AddLabel(const DProps& label) = 0;
};
