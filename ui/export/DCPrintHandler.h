#pragma once
// The export interface of a control that can render its rows: DCList and DCTree derive from
// it and answer with the writers of ExportWriters.h, e.g.
//
//     std::string DCList::GetHtml(const DProps* settings, bool append) {
//         return ListHtml(*this, PrintSettings(), settings, append);
//     }
//
// The print settings live as long as the control: every call copies the settings it is
// given into them, so entries passed once keep their values for later calls until they are
// passed again.
#include <string>

#include "core/Props.h"

class DCPrintHandler {
public:
    virtual ~DCPrintHandler() = default;

    // The HTML of the control's rows: a whole document, or with append a fragment to put
    // into an existing page. Empty when the control cannot render.
    virtual std::string GetHtml(const DProps* settings, bool append) {
        (void)settings;
        (void)append;
        return {};
    }
    // The rows as delimited text. Empty when the control cannot render.
    virtual std::string GetText(const DProps* settings) {
        (void)settings;
        return {};
    }

protected:
    DProps& PrintSettings() { return printSettings_; }

private:
    DProps printSettings_;
};
