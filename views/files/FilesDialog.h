#pragma once
// The file list dialog as the statistics and diagrams views open it.
#include "core/Props.h"

class IViewHost;
class QWidget;

// Runs the dialog modally with its inputs ("data.provider", "progress", "time", "title",
// "text1", "hint1", "text2", "hint2", "basepath", "suffix"); answers the dialog's result.
// "data.provider" is the finished KVRDataFiles and "progress" its DlgProgress (or none), both
// put with PutPointer; the dialog hides the progress display once its lists are made, and
// removes the records of the files it moves to the trash. Without a provider nothing opens.
int RunFilesDialog(IViewHost& host, QWidget* parent, DProps& inputs);
