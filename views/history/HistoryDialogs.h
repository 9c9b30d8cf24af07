#pragma once
// The history and compare dialogs as the application's commands open them. The application
// wraps each call in BeginModal and EndModal.
#include "core/Props.h"

class IViewHost;
class KVRProject;
class QWidget;

// The history of the report's folder (views/history/DlgHistory.h). Answers the dialog's
// result.
int RunHistoryDialog(IViewHost& host, QWidget* parent, KVRProject& report);

// The result of a comparison (views/compare/DlgCompare.h), with its inputs: "data.provider"
// (the comparison, a KVRDataCompare*), "project" (the report the compared tree belongs to),
// "time", "text1", "hint1", "text2", "hint2", and optionally "title", "basepath" and
// "progress" (the comparison's progress display, stored as a DPropsCommand*). The dialog
// copies what it shows when it opens and never reads the reports again, so the comparison
// alone must outlive it. Answers the dialog's result.
int RunCompareDialog(IViewHost& host, QWidget* parent, DProps& inputs);
