#pragma once
// What the compare dialog's two views share: the program around the dialog, the mediator,
// the dialog's language section and its window (the owner of message boxes and menus).
#include <string>

#include "core/Props.h"

class DlgCompareProcessor;
class IViewHost;
class QWidget;

struct CompareViewContext {
    IViewHost& host;
    DlgCompareProcessor& processor;
    const DProps& texts;  // the language section "dialog.compare"
    QWidget* dialog = nullptr;
};

// Opens the folders of a row's context menu entry; a folder that cannot be opened is reported.
void OpenCompareFolders(const CompareViewContext& context, const std::string& first, const std::string& second = {});
