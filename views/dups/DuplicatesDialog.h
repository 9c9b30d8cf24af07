#pragma once
// The duplicates dialog as the application's command opens it.
class IViewHost;
class KVRProject;
class QWidget;

// With a current report (may be null) the search starts from its current folder and its
// statistics give the file filter. Answers the dialog's result.
int RunDuplicatesDialog(IViewHost& host, QWidget* parent, KVRProject* report);
