#pragma once
// The panes of the compare dialog's inner window. None of them calls another: each talks to
// the mediator (DlgCompareProcessor) and reacts to the notifications the inner window hands
// it (core/NotifyCodes.h, 5000 to 5004).
//
//   WinFCCA  the header: the base and the compared state, the tab bar, the help icon
//   WinFCVA  the view area: the tree and the list, one of them visible
//   WinFCIA  the information strip: size, size on disk and changes of the selected folder
//   WinFCWin the inner window holding the three
#include <QWidget>
#include <memory>

#include "core/Command.h"
#include "views/compare/CompareViewContext.h"

class DCIcon;
class ICTab;
class QLabel;
class WinFCList;
class WinFCTree;

class WinFCCA : public QWidget, public INotifyReceiver {
    Q_OBJECT
public:
    WinFCCA(QWidget* parent, const CompareViewContext& context);

    ICTab* Tabs() const { return tabs_; }
    DCIcon* HelpIcon() const { return help_; }
    // The two state lines as shown: text before the tab, and the time part after it.
    QString LineText(int line) const;

    void OnNotify(int code, std::int64_t param1, std::int64_t param2) override;

private:
    void OnTab(int tab);
    void OpenHelp();

    CompareViewContext context_;
    QLabel* lines_[2][2] = {};
    ICTab* tabs_;
    DCIcon* help_;
};

class WinFCVA : public QWidget, public INotifyReceiver {
    Q_OBJECT
public:
    WinFCVA(QWidget* parent, const CompareViewContext& context);
    ~WinFCVA() override;

    WinFCTree& Tree() { return *tree_; }
    WinFCList& List() { return *list_; }
    bool TreeShown() const;

    void OnNotify(int code, std::int64_t param1, std::int64_t param2) override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void ShowView(bool tree);

    CompareViewContext context_;
    std::unique_ptr<WinFCTree> tree_;
    std::unique_ptr<WinFCList> list_;
};

class WinFCIA : public QWidget, public INotifyReceiver {
    Q_OBJECT
public:
    WinFCIA(QWidget* parent, const CompareViewContext& context);

    // The value of line 0 (size), 1 (on disk) or 2 (changes) as shown.
    QString Value(int line) const;

    void OnNotify(int code, std::int64_t param1, std::int64_t param2) override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void Refill();

    CompareViewContext context_;
    QLabel* labels_[4] = {};
    QLabel* values_[4] = {};
};

class WinFCWin : public QWidget, public INotifyReceiver {
    Q_OBJECT
public:
    WinFCWin(QWidget* parent, const CompareViewContext& context);

    WinFCCA& Header() { return *header_; }
    WinFCVA& Views() { return *views_; }
    WinFCIA& Strip() { return *strip_; }

    // Hands the notification to the header, the view area and the strip, in that order.
    void OnNotify(int code, std::int64_t param1, std::int64_t param2) override;

private:
    WinFCCA* header_;
    WinFCVA* views_;
    WinFCIA* strip_;
};
