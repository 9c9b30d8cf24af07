#pragma once
// The history and compare dialogs as the application's commands open them.
#include "core/Props.h"

class IViewHost;
class KVRProject;
class QWidget;

// The history of the report's folder (between BeginModal and EndModal). Answers the
// dialog's result.
int RunHistoryDialog(IViewHost& host, QWidget* parent, KVRProject& report);

// The result of a comparison, with its inputs: "data.provider" (the comparison), "project"
// (the report the compared tree belongs to), "time", "text1", "hint1", "text2", "hint2".
int RunCompareDialog(IViewHost& host, QWidget* parent, DProps& inputs);
