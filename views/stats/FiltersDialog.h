#pragma once
// The statistics filter dialog as its callers open it: the folder filter command of the
// application and the file filter of the duplicate search.
#include <string>

#include "core/Props.h"

class IViewHost;
class QWidget;

// Runs the dialog modally (between BeginModal and EndModal) with its inputs: "title",
// "stats" (a statistics object shown as it is), "project.stats" (one to copy), "project.item"
// (the folder whose values are shown), "mode.select.any". Answers the key of the chosen
// category, or empty when the person cancelled.
std::string RunFiltersDialog(IViewHost& host, QWidget* parent, DProps& inputs);
