/*
 * Builds the compare dialog's inner window from three panes that are driven by notifications.
 * WinFCWin hands each code to the header, the view area and the strip in turn. Choosing a tab in
 * the header writes "panel.tab" and asks the mediator to show a view. That request comes back as a
 * notification that switches the view area and resends that view's selection, which makes the
 * strip refill. "panel.tab" in the shared list picks the starting tab and view. CompareBrowseMenu
 * adds context-menu entries that open an item's base and compared folders.
 */
#include "views/compare/WinFCPanes.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include "core/Format.h"
#include "core/Language.h"
#include "core/NotifyCodes.h"
#include "core/Settings.h"
#include "model/DItem.h"
#include "platform/DesktopShell.h"
#include "ui/DCIcon.h"
#include "ui/ICHint.h"
#include "ui/ICTab.h"
#include "ui/UiResources.h"
#include "ui/lists/DCMenu.h"
#include "views/ViewHost.h"
#include "views/common/FileCommands.h"
#include "views/compare/CompareRows.h"
#include "views/compare/DlgCompareProcessor.h"
#include "views/compare/WinFCList.h"
#include "views/compare/WinFCTree.h"

namespace {

// Control ids given to the tab bar and the help icon.
constexpr int kTabsId = 1201;
constexpr int kHelpId = 1202;

// A one-line text that shortens itself in the middle when it does not fit, so a long path
// keeps its beginning and its end.
class ElidingLabel : public QLabel {
public:
    using QLabel::QLabel;
    // Reports a minimum width of eight average characters, so the layout can narrow a long path
    // instead of widening the window.
    QSize minimumSizeHint() const override { return {fontMetrics().averageCharWidth() * 8, QLabel::minimumSizeHint().height()}; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setPen(palette().color(QPalette::WindowText));
        const QRect area = contentsRect();
        // Keeps the label's horizontal alignment but always centres vertically. Eliding to the
        // content width keeps both ends of the text.
        painter.drawText(area, Qt::AlignVCenter | static_cast<int>(alignment() & Qt::AlignHorizontal_Mask),
                         fontMetrics().elidedText(text(), Qt::ElideMiddle, area.width()));
    }
};

// The part before and the part after the first tab of a state line.
std::pair<QString, QString> SplitAtTab(const std::string& line) {
    const QString text = ToQString(line);
    const qsizetype tab = text.indexOf('\t');
    // Without a tab, the whole line goes left and the right part is empty. For example,
    // "Base\t12:00" splits into "Base" and "12:00".
    if (tab < 0) return {text.trimmed(), QString()};
    return {text.left(tab).trimmed(), text.mid(tab + 1).trimmed()};
}

// Each tab becomes one space, so the string keeps its length.
std::string WithoutTabs(std::string text) {
    for (char& c : text)
        if (c == '\t') c = ' ';
    return text;
}

}  // namespace

void OpenCompareFolders(const CompareViewContext& context, const std::string& first, const std::string& second) {
    // Empty names are skipped, so one call opens one folder or both.
    for (const std::string& folder : {first, second})
        if (!folder.empty()) OpenFolder(context.host, context.dialog, folder);
}

void CompareBrowseMenu::Add(DProps& props, const DItem* item, const CompareViewContext& context) {
    item_ = item;
    // Ids are reset first, so entries added for an earlier item cannot match in Process.
    base_ = compared_ = both_ = 0;
    const CompareBrowseEntries entries = CompareBrowseEntriesOf(item_);
    // An item with neither folder adds nothing, not even a separator.
    if (entries.baseFolder.empty() && entries.comparedFolder.empty()) return;
    // A separator goes in only when the menu already has entries, shown by a non-zero "lastID".
    if (props.GetInt("lastID", 0) != 0) AddMenuSeparator(props);
    const CompareTexts& texts = context.processor.Texts();
    if (!entries.baseFolder.empty()) base_ = AddMenuCommand(props, ToQString(texts.browse + " " + entries.baseFolder));
    if (!entries.comparedFolder.empty())
        compared_ = AddMenuCommand(props, ToQString(texts.browse + " " + entries.comparedFolder));
    // The entry for both folders depends on entries.both alone.
    if (entries.both) both_ = AddMenuCommand(props, ToQString(texts.browseBoth));
}

void CompareBrowseMenu::Process(const DProps& props, const CompareViewContext& context) const {
    const int id = props.GetInt("menuID", 0);
    // An id of 0 means nothing was chosen. It must stop here, because entries that were never
    // added keep the id 0 and would match.
    if (id == 0) return;
    // Folders are looked up again from the item stored by Add, so Add must have run for the same
    // item.
    const CompareBrowseEntries entries = CompareBrowseEntriesOf(item_);
    if (id == base_) OpenCompareFolders(context, entries.baseFolder);
    else if (id == compared_) OpenCompareFolders(context, entries.comparedFolder);
    else if (id == both_) OpenCompareFolders(context, entries.baseFolder, entries.comparedFolder);
}

// --- The header ---

WinFCCA::WinFCCA(QWidget* parent, const CompareViewContext& context)
    : QWidget(parent), context_(context), tabs_(new ICTab(this)) {
    const DProps& shared = context.processor.Shared();
    auto* lines = new QGridLayout;
    lines->setContentsMargins(8, 6, 8, 2);
    lines->setHorizontalSpacing(12);
    lines->setVerticalSpacing(2);
    for (int line = 0; line < 2; ++line) {
        const std::string text = shared.GetString(line == 0 ? "text1" : "text2");
        // The hint defaults to the line's own text.
        const std::string hint = shared.GetString(line == 0 ? "hint1" : "hint2", text);
        const auto [left, right] = SplitAtTab(text);
        // Only the left part can shorten in the middle; the right part is a plain label and keeps
        // its full text.
        lines_[line][0] = new ElidingLabel(left, this);
        lines_[line][1] = new QLabel(right, this);
        for (QLabel* label : lines_[line]) {
            label->setFont(NamedFont(line == 0 ? "font.2b" : "font.2"));
            label->setTextFormat(Qt::PlainText);
            SetWindowHint(label, WithoutTabs(hint));
        }
        lines_[line][1]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        lines->addWidget(lines_[line][0], line, 0);
        lines->addWidget(lines_[line][1], line, 1);
    }
    // Only the left column stretches, so the right text keeps its natural width.
    lines->setColumnStretch(0, 1);

    for (const char* key : {"tab.tree", "tab.list"}) {
        const bool tree = std::string_view(key) == "tab.tree";
        DProps tab;
        tab.Put("text", context.texts.GetString(key, tree ? "Folders Structure" : "Folders w/Changes"));
        tab.Put("hint", context.texts.GetComment(key, tree ? "Structure Tab" : "Folders changed Tab"));
        tabs_->AddTab(tab);
    }
    tabs_->Props().Put("font", "font.2");
    tabs_->Attach(kTabsId, 0, "");
    tabs_->setFixedHeight(28);
    // Any "panel.tab" other than 1 selects the tree tab. This matches WinFCVA, which also shows
    // the list only for 1.
    tabs_->Select(shared.GetInt("panel.tab", 0) == 1 ? 1 : 0, false);
    connect(tabs_, &ICTab::tabSelected, this, &WinFCCA::OnTab);

    DProps icon;
    icon.PutLong("id", kHelpId);
    icon.Put("rsrc", "IHELP24");
    icon.Put("cursor", "hand");
    icon.Put("hint", context.texts.GetString("icon.help", "Show help"));
    help_ = new DCIcon(this, icon);
    help_->LoadStrip();
    help_->setFixedSize(24, 24);
    connect(help_, &DCIcon::clicked, this, [this](int, int) { OpenHelp(); });

    auto* tabRow = new QHBoxLayout;
    tabRow->setContentsMargins(4, 0, 6, 0);
    tabRow->addWidget(tabs_, 1);
    tabRow->addWidget(help_, 0, Qt::AlignVCenter);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    layout->addLayout(lines);
    layout->addLayout(tabRow);
}

QString WinFCCA::LineText(int line) const {
    if (line < 0 || line > 1) return {};
    const QString right = lines_[line][1]->text();
    // The two parts are joined with one space. With an empty right part, only the left text is
    // returned.
    return right.isEmpty() ? lines_[line][0]->text() : lines_[line][0]->text() + " " + right;
}

void WinFCCA::OnTab(int tab) {
    // The shared value is written before the mediator notifies, so a pane that reads "panel.tab"
    // during the notification sees the new tab.
    context_.processor.SetValue("panel.tab", tab == 1 ? "1" : "0");
    context_.processor.OnCommand(tab == 1 ? "show.list" : "show.tree", nullptr);
}

void WinFCCA::OpenHelp() {
    // The dialog's topic is a section of the window's help page.
    const std::string page = context_.host.DataFolder() + "/HELP/gui.html";
    std::string error;
    if (!context_.host.Shell().Open(page, "dlg.changes", &error)) ReportNotOpened(context_.host, context_.dialog, page, error);
}

void WinFCCA::OnNotify(int code, std::int64_t, std::int64_t) {
    // Keeps the tab bar in step when a view switch comes from somewhere other than the tabs.
    if (code == notify::kDialogShowTree) tabs_->Select(0, false);
    if (code == notify::kDialogShowList) tabs_->Select(1, false);
}

// --- The view area ---

WinFCVA::WinFCVA(QWidget* parent, const CompareViewContext& context)
    : QWidget(parent),
      context_(context),
      tree_(std::make_unique<WinFCTree>(this, context)),
      list_(std::make_unique<WinFCList>(this, context)) {
    // Only a "panel.tab" of exactly 1 starts with the list; any other value shows the tree.
    ShowView(context.processor.Shared().GetInt("panel.tab", 0) != 1);
}

WinFCVA::~WinFCVA() = default;

// Returns false when the tree has no widget, as well as when it is hidden.
bool WinFCVA::TreeShown() const { return tree_->Widget() && !tree_->Widget()->isHidden(); }

void WinFCVA::ShowView(bool tree) {
    tree_->Tree().Show(tree);
    list_->List().Show(!tree);
}

void WinFCVA::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Both views get the full area whether they are shown or not, so a switch needs no relayout.
    for (QWidget* view : {tree_->Widget(), list_->Widget()})
        if (view) view->setGeometry(rect());
}

void WinFCVA::OnNotify(int code, std::int64_t param1, std::int64_t) {
    switch (code) {
        case notify::kDialogRowsReady:
            // Both views are rebuilt only when param1 is 1. Each rebuild sends the view-built
            // code, so the strip refills twice.
            if (param1 == 1) {
                tree_->BuildRows();
                list_->BuildRows();
            }
            break;
        case notify::kDialogShowTree:
            ShowView(true);
            // The view just shown resends its own selection, so the strip describes the visible
            // view and not the hidden one.
            tree_->SendSelection();
            break;
        case notify::kDialogShowList:
            ShowView(false);
            list_->SendSelection();
            break;
        default:
            break;
    }
}

// --- The information strip ---

WinFCIA::WinFCIA(QWidget* parent, const CompareViewContext& context) : QWidget(parent), context_(context) {
    setAutoFillBackground(false);
    const QFont labelFont = NamedFont("list.b");
    const QFont valueFont = NamedFont("list.1");
    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(8, 4, 8, 4);
    layout->setHorizontalSpacing(6);
    layout->setVerticalSpacing(1);
    const char* keys[3][2] = {{"status.size", "Size:"}, {"status.disk", "On Disk:"}, {"status.changes", "Changes:"}};
    for (int line = 0; line < 4; ++line) {
        // The fourth line has no label text, and Refill clears its value every time.
        labels_[line] = new QLabel(line < 3 ? ToQString(context.texts.GetString(keys[line][0], keys[line][1])) : QString(), this);
        values_[line] = new ElidingLabel(this);
        labels_[line]->setFont(labelFont);
        values_[line]->setFont(valueFont);
        labels_[line]->setTextFormat(Qt::PlainText);
        values_[line]->setTextFormat(Qt::PlainText);
        layout->addWidget(labels_[line], line, 0);
        layout->addWidget(values_[line], line, 1);
    }
    // The label column is at least fourteen characters of the label font wide.
    layout->setColumnMinimumWidth(0, QFontMetrics(labelFont).horizontalAdvance("XXXXXXXXXXXXXX"));
    layout->setColumnStretch(1, 1);
    QPalette colours = palette();
    // Black text on the white box drawn in paintEvent.
    colours.setColor(QPalette::WindowText, Qt::black);
    setPalette(colours);
}

QString WinFCIA::Value(int line) const { return line >= 0 && line < 4 ? values_[line]->text() : QString(); }

void WinFCIA::Refill() {
    const DItem* item = context_.processor.SelectedItem();
    // With no selection, or an item without a record, every value is blanked.
    const EntryRecord* record = item && item->HasRecord() ? item->Record() : nullptr;
    if (!record) {
        for (QLabel* value : values_) value->clear();
        return;
    }
    DProps descriptor;
    descriptor.PutPointer("item", item);
    // The changes text comes from the mediator's "descriptor" command, which fills the
    // "descriptor" entry.
    context_.processor.OnCommand("descriptor", &descriptor);
    // The size is shown as a plain number, while the on-disk size goes through the size formatter.
    values_[0]->setText(QString::number(record->size));
    values_[1]->setText(ToQString(FormatValue(valuekind::kSize, record->sizeOnDisk, true)));
    values_[2]->setText(ToQString(descriptor.GetString("descriptor")));
    values_[3]->clear();
}

void WinFCIA::OnNotify(int code, std::int64_t, std::int64_t) {
    // A built view, a view switch or a new selection can each change the selected folder, so each
    // one triggers a refill.
    if (code == notify::kDialogViewBuilt || code == notify::kDialogShowTree || code == notify::kDialogShowList ||
        code == notify::kDialogSelect) {
        Refill();
        update();
    }
}

void WinFCIA::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    // The white box and its border are drawn here; the labels are child widgets, so they appear on
    // top.
    painter.fillRect(rect(), Qt::white);
    painter.setPen(NamedColour("panel.border"));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    QWidget::paintEvent(event);
}

// --- The inner window ---

WinFCWin::WinFCWin(QWidget* parent, const CompareViewContext& context)
    : QWidget(parent),
      header_(new WinFCCA(this, context)),
      views_(new WinFCVA(this, context)),
      strip_(new WinFCIA(this, context)) {
    // Only the view area stretches. The header and the strip keep their height, with a 6-pixel gap
    // above the strip.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(header_);
    layout->addWidget(views_, 1);
    layout->addSpacing(6);
    layout->addWidget(strip_);
}

void WinFCWin::OnNotify(int code, std::int64_t param1, std::int64_t param2) {
    header_->OnNotify(code, param1, param2);
    views_->OnNotify(code, param1, param2);
    strip_->OnNotify(code, param1, param2);
}
