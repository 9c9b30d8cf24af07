#pragma once
// What the compare dialog's two views share: the program around the dialog, the mediator,
// the dialog's language section and its window (the owner of message boxes and menus).
#include <string>

#include "core/Props.h"

class DItem;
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

// The context menu entries of a row that open its folders: the base folder, the compared
// folder and both. Remembers the row and the entries' numbers between adding them to the menu
// ("context.menu.get") and acting on the choice ("context.menu.process").
class CompareBrowseMenu {
public:
    void Add(DProps& props, const DItem* item, const CompareViewContext& context);
    void Process(const DProps& props, const CompareViewContext& context) const;

private:
    const DItem* item_ = nullptr;
    int base_ = 0, compared_ = 0, both_ = 0;
};
