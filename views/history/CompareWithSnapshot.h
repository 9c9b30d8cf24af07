#pragma once
// The history dialog's Compare: a saved snapshot of the current report's folder (the base)
// compared with the report itself (the compared state), shown in the compare dialog.
#include <string>

class IViewHost;
class KVRProject;
class QWidget;

// Finds the snapshot by its container file in the report's history, loads it for comparison
// and reads its tree when that has not been done yet (while the person waits, with the wait
// cursor), compares it with the report's tree and runs the compare dialog as a child of
// parent. A snapshot that is gone, cannot be read or cannot be compared is reported, never
// passed over in silence. When the report goes away meanwhile, the comparison is abandoned
// (or its dialog closed) without touching the report again. Answers whether the dialog ran.
//
// The caller's dialog is modal already: the program stays in its modal state throughout.
bool CompareWithSnapshot(IViewHost& host, QWidget* parent, KVRProject& report, const std::string& container);
