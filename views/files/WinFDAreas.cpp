/*
 * Builds the file list dialog's areas as Qt widgets. The control area turns tab choices into a
 * stored setting and a command for the processor, and passes icon clicks to its onIcon callback.
 * The information area shows one FileRow's sizes and times. The view area shows one of two
 * WinFDList widgets, both stacked at its full size. The work area puts the view area and the
 * preview's details area side by side and lets the splitter between them be dragged. Layout is
 * redone on each resize from fixed margins and icon sizes.
 */
#include "views/files/WinFDAreas.h"

#include <QGridLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>
#include <cmath>

#include "core/Format.h"
#include "preview/PreviewPane.h"
#include "ui/DCIcon.h"
#include "ui/ICTab.h"
#include "ui/UiResources.h"
#include "views/files/WinFDList.h"

namespace {

// Pixels around and between the control area's parts.
constexpr int kMargin = 4;
// Icons are square, and each slot takes this size plus a 2-pixel gap.
constexpr int kIconSize = 28;
// The mouse catches the splitter one pixel further on each side than it is drawn.
constexpr int kSplitterWidth = 3;

}  // namespace

// ---- FDTextLine

FDTextLine::FDTextLine(QWidget* parent) : QWidget(parent) {}

void FDTextLine::SetLine(const std::string& text, const std::string& hint) {
    text_ = ToQString(text);
    hint_ = hint;
    // Repaints because the text is drawn in paintEvent and not held by a child label.
    update();
}

bool FDTextLine::QueryHint(const QPoint& local, HintText& out) const {
    (void)local;
    // The hint does not depend on the mouse position, and an empty hint gives none at all.
    if (hint_.empty()) return false;
    out.head.clear();
    out.text = hint_;
    return true;
}

// The height is two pixels more than a line of the font. The width is only a preference, because
// paintEvent cuts the text to the actual width.
QSize FDTextLine::sizeHint() const { return {200, QFontMetrics(font()).height() + 2}; }

void FDTextLine::paintEvent(QPaintEvent* event) {
    (void)event;
    QPainter painter(this);
    painter.setFont(font());
    painter.setPen(QColor(0x20, 0x20, 0x20));
    // The middle is cut out, so the start and the end of a long path both stay visible.
    const QString shown = QFontMetrics(font()).elidedText(text_, Qt::ElideMiddle, width());
    painter.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shown);
}

// ---- WinFDCA

WinFDCA::WinFDCA(QWidget* parent, const DProps& texts, const DProps& inputs, DProps& settings, DPropsCommand& processor)
    : ICPanel(parent, 1), texts_(texts), settings_(settings), processor_(processor) {
    setObjectName("WinFDCA");
    SetBackColour(NamedColour("panel.back"));

    tabs_ = new ICTab(this);
    // Each tab's caption comes from Text with its default. Its hint is the texts' comment for the
    // key when that is non-empty, and otherwise the built-in hint.
    for (const auto& [key, def, hint] : {std::tuple{"tab.files", "Files", "List of files with path"},
                                         std::tuple{"tab.names", "Names", "List of file names"}}) {
        DProps tab;
        tab.Put("text", Text(key, def));
        const char* comment = texts_.GetComment(key);
        tab.Put("hint", comment && *comment ? std::string(comment) : std::string(hint));
        tabs_->AddTab(tab);
    }
    tabs_->Props().Put("font", Text("tab.text", "font.1"));
    tabs_->Props().Put("font.comment", Text("tab.comm", "font.0"));
    tabs_->Attach(1200, 0, "");
    // The list time from the "time" input, formatted as a sortable date and time, follows
    // "Created" in the tab strip's comment.
    const std::string created = Text("tab.created", "Created") + " " + FormatValue(valuekind::kSortableDateTime, inputs.GetInt64("time"));
    tabs_->SetComment(ToQString(created), ToQString(Text("tab.time", "List creation time")));
    // A tab chosen here is stored as panel.tab. Tab 0 asks the processor for show.files and any
    // other tab for show.names, each with an empty request.
    QObject::connect(tabs_, &ICTab::tabSelected, this, [this](int tab) {
        settings_.PutLong("panel.tab", tab);
        DProps request;
        processor_.OnCommand(tab == 0 ? "show.files" : "show.names", &request);
    });
    RegisterControl(tabs_);

    line1_ = new FDTextLine(this);
    line2_ = new FDTextLine(this);
    for (FDTextLine* line : {line1_, line2_}) line->setFont(NamedFont("font.1"));
    line1_->SetLine(inputs.GetString("text1"), inputs.GetString("hint1"));
    line2_->SetLine(inputs.GetString("text2"), inputs.GetString("hint2"));

    AddIcon(fdicon::kHelp, "IHELP24", 1, Text("icon.help", "Show help"));
    // The preview and sync icons get two states. The preview hint starts as "Hide", which matches
    // WinFDWA starting with the preview visible.
    AddIcon(fdicon::kPreview, "IDET24", 2, Text("preview.hide", "Hide preview"));
    AddIcon(fdicon::kBrowse, "IBRO24", 1, Text("icon.browse", "Browse folder"));
    AddIcon(fdicon::kSync, "ISYNC24", 2, Text("icon.sync.files", "Find file in the list of names"));
    setFixedHeight(kHeight);
}

// A missing or empty text falls back to the default, so a texts section cannot blank a caption.
std::string WinFDCA::Text(std::string_view key, std::string_view def) const {
    const char* text = texts_.Get(key);
    return text && *text ? std::string(text) : std::string(def);
}

// The icon's back colour is the panel's. Its id and name come from the control id, which Icon
// looks up later. It is also kept in icons_ for layout.
DCIcon* WinFDCA::AddIcon(int id, const char* image, int states, const std::string& hint) {
    DProps props;
    props.Put("rsrc", image);
    props.PutLong("id", id);
    props.PutLong("states", states);
    props.Put("hint", hint);
    props.Put("cursor", "hand");
    props.Put("color.back", ColourToHtml(FromQColor(BackColour())));
    props.Put("name", "icon." + std::to_string(id));
    auto* icon = new DCIcon(this, props, this);
    icon->LoadStrip();
    icon->resize(kIconSize, kIconSize);
    icons_.push_back(icon);
    return icon;
}

// A linear search by the id stored in each icon's props; it gives nullptr when no icon has that
// id.
DCIcon* WinFDCA::Icon(int id) const {
    for (DCIcon* icon : icons_)
        if (icon->Props().GetInt("id") == id) return icon;
    return nullptr;
}

void WinFDCA::ShowTab(int tab) {
    tabs_->Select(tab, false);
    // The sync icon's hint names the other list, since the icon looks for the file there.
    if (DCIcon* sync = Icon(fdicon::kSync))
        sync->SetHint(tab == 0 ? Text("icon.sync.files", "Find file in the list of names")
                               : Text("icon.sync.names", "Find file in the list of files"));
}

void WinFDCA::ShowPreviewState(bool visible) {
    if (DCIcon* preview = Icon(fdicon::kPreview)) {
        preview->SetState(visible ? 1 : 0);
        preview->SetHint(visible ? Text("preview.hide", "Hide preview") : Text("preview.show", "Show preview"));
    }
}

std::intptr_t WinFDCA::OnCommand(std::string_view command, DProps* props) {
    // Only cmd::kCommand with props is handled. The icon's id goes to onIcon when that is set, and
    // the answer is always 0.
    if (command != cmd::kCommand || !props) return 0;
    if (onIcon) onIcon(props->GetInt("id"));
    return 0;
}

void WinFDCA::LayoutControls() {
    // With four icons the row takes 4 × 30 = 120 pixels. At a width of 600 the text then runs to
    // 600 − 120 − 12 = 468, and never below 40 on narrow panels.
    const int iconsWidth = static_cast<int>(icons_.size()) * (kIconSize + 2);
    const int textRight = std::max(width() - iconsWidth - 3 * kMargin, 40);
    tabs_->setGeometry(kMargin, kMargin, std::max(textRight - kMargin, 40), 28);
    const int lineHeight = QFontMetrics(line1_->font()).height() + 2;
    // The two lines sit below the 28-pixel tabs, from y = 36, one line height apart and indented
    // by twice the margin.
    line1_->setGeometry(2 * kMargin, 36, textRight - 2 * kMargin, lineHeight);
    line2_->setGeometry(2 * kMargin, 36 + lineHeight, textRight - 2 * kMargin, lineHeight);
    // Icons are right-aligned in one row at y = 38, each placed 2 pixels after the last.
    int x = width() - kMargin - iconsWidth;
    for (DCIcon* icon : icons_) {
        icon->Move(x, 38, kIconSize, kIconSize);
        x += kIconSize + 2;
    }
}

void WinFDCA::resizeEvent(QResizeEvent* event) {
    ICPanel::resizeEvent(event);
    LayoutControls();
}

// ---- WinFDIA

WinFDIA::WinFDIA(QWidget* parent, const DProps& texts) : QWidget(parent) {
    setObjectName("WinFDIA");
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, NamedColour("panel.back"));
    setPalette(colours);
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(8, 4, 8, 4);
    grid->setVerticalSpacing(1);
    const std::pair<const char*, const char*> labels[4] = {
        {"status.size", "Size:"}, {"status.disk", "On Disk:"}, {"status.crtd", "Created:"}, {"status.time", "Modified:"}};
    // The four rows are size, size on disk, created and modified, in the same order that ShowFile
    // fills and Value reads.
    for (int line = 0; line < 4; ++line) {
        const char* text = texts.Get(labels[line].first);
        labels_[line] = new QLabel(ToQString(text && *text ? text : labels[line].second), this);
        labels_[line]->setFont(NamedFont("font.1"));
        labels_[line]->setStyleSheet(QStringLiteral("color: #606060;"));
        values_[line] = new QLabel(this);
        values_[line]->setFont(NamedFont("font.1b"));
        // Values are plain text, so a formatted value is never read as markup.
        values_[line]->setTextFormat(Qt::PlainText);
        grid->addWidget(labels_[line], line, 0);
        grid->addWidget(values_[line], line, 1);
    }
    grid->setColumnStretch(1, 1);
    setFixedHeight(kHeight);
}

void WinFDIA::ShowFile(const std::optional<FileRow>& row) {
    // With no row, the four values are cleared and the labels stay.
    if (!row) {
        for (QLabel* value : values_) value->clear();
        return;
    }
    // The record's size is cast to 64 bits for FormatValue; the size on disk is passed as it is.
    values_[0]->setText(ToQString(FormatValue(valuekind::kSize, static_cast<std::int64_t>(row->record.size))));
    values_[1]->setText(ToQString(FormatValue(valuekind::kSize, row->record.sizeOnDisk)));
    values_[2]->setText(ToQString(FormatValue(valuekind::kShortDateTime, row->record.created)));
    values_[3]->setText(ToQString(FormatValue(valuekind::kShortDateTime, row->record.modified)));
}

// A line outside 0 to 3 gives an empty string instead of indexing past the arrays.
QString WinFDIA::Value(int line) const { return line >= 0 && line < 4 ? values_[line]->text() : QString(); }

void WinFDIA::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Stretched columns would follow their contents; the labels' fifth is set here.
    const int labelWidth = std::max(width() / 5, 40);
    for (QLabel* label : labels_) label->setFixedWidth(labelWidth);
}

// ---- WinFDVA

WinFDVA::WinFDVA(QWidget* parent, WinFDList& files, WinFDList& names) : QWidget(parent), files_(files), names_(names) {
    setObjectName("WinFDVA");
}

void WinFDVA::ShowTab(int tab) {
    // Anything but 1 counts as 0, so afterwards exactly one of the existing list widgets is
    // visible.
    tab_ = tab == 1 ? 1 : 0;
    if (QWidget* widget = files_.Widget()) widget->setVisible(tab_ == 0);
    if (QWidget* widget = names_.Widget()) widget->setVisible(tab_ == 1);
}

void WinFDVA::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Both lists fill the whole area, the hidden one too, so switching tabs needs no new layout.
    for (WinFDList* list : {&files_, &names_})
        if (QWidget* widget = list->Widget()) widget->setGeometry(rect());
}

// ---- WinFDDA

WinFDDA::WinFDDA(QWidget* parent) : QWidget(parent) {
    setObjectName("WinFDDA");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The preview pane may be missing, which is why every call checks pane_ first.
    pane_ = CreatePreviewPane(this);
    if (pane_ && pane_->Widget()) layout->addWidget(pane_->Widget());
}

// The pane is reset in the destructor body, which runs before the QWidget base destroys the child
// widgets.
WinFDDA::~WinFDDA() { pane_.reset(); }

void WinFDDA::ShowFile(const std::string& path) {
    if (pane_) pane_->ShowFile(path);
}

void WinFDDA::Clear() {
    if (pane_) pane_->Clear();
}

// ---- WinFDWA

WinFDWA::WinFDWA(QWidget* parent, WinFDVA* view, WinFDDA* details) : QWidget(parent), view_(view), details_(details) {
    setObjectName("WinFDWA");
    // Both areas are reparented here, so the work area holds them and places them itself.
    view_->setParent(this);
    details_->setParent(this);
    // Mouse tracking brings move events with no button held, which the cursor change over the
    // splitter needs.
    setMouseTracking(true);
}

void WinFDWA::SetPreviewVisible(bool visible) {
    previewVisible_ = visible;
    LayoutAreas();
    update();
}

QRect WinFDWA::SplitterRect() const {
    // The rect is empty while the preview is hidden, so painting and dragging do nothing then.
    if (!previewVisible_) return {};
    // A width of 1000 and a share of 0.62 put the splitter at x 619 to 621, centred on 620.
    const int left = static_cast<int>(std::lround(width() * share_)) - 1;
    return {left, 0, kSplitterWidth, height()};
}

void WinFDWA::LayoutAreas() {
    if (!previewVisible_) {
        details_->hide();
        view_->setGeometry(rect());
        return;
    }
    const QRect splitter = SplitterRect();
    // The view ends at the splitter's left and the details start after its right. At 1000 wide the
    // view is 619 pixels and the details are 378 pixels from x 622.
    view_->setGeometry(0, 0, std::max(splitter.left(), 0), height());
    details_->setGeometry(splitter.right() + 1, 0, std::max(width() - splitter.right() - 1, 0), height());
    details_->show();
}

void WinFDWA::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    LayoutAreas();
}

void WinFDWA::paintEvent(QPaintEvent* event) {
    (void)event;
    const QRect splitter = SplitterRect();
    if (splitter.isEmpty()) return;
    QPainter painter(this);
    const QColor border = NamedColour("panel.border");
    painter.fillRect(splitter, border);
    // The centre line is the border colour at half brightness in each channel.
    painter.setPen(QColor((border.red()) / 2, (border.green()) / 2, (border.blue()) / 2));
    painter.drawLine(splitter.center().x(), 0, splitter.center().x(), height());
}

void WinFDWA::mousePressEvent(QMouseEvent* event) {
    // Grabbing the mouse keeps moves and the release coming to this widget while the drag leaves
    // it.
    if (event->button() == Qt::LeftButton && SplitterRect().adjusted(-1, 0, 1, 0).contains(event->position().toPoint())) {
        dragging_ = true;
        grabMouse(Qt::SplitHCursor);
    }
}

void WinFDWA::mouseMoveEvent(QMouseEvent* event) {
    const QPoint point = event->position().toPoint();
    if (!dragging_) {
        setCursor(SplitterRect().adjusted(-1, 0, 1, 0).contains(point) ? Qt::SplitHCursor : Qt::ArrowCursor);
        return;
    }
    // Guards the division below against a zero width.
    if (width() <= 0) return;
    const double share = static_cast<double>(point.x()) / width();
    // Positions outside [0.1, 0.9) are ignored rather than clamped: x 50 of 1000 gives 0.05 and
    // leaves share_ as it was.
    if (share >= 0.1 && share < 0.9) {
        share_ = share;
        LayoutAreas();
        update();
    }
}

void WinFDWA::mouseReleaseEvent(QMouseEvent* event) {
    (void)event;
    // Only a release that ends a drag releases the grab.
    if (!dragging_) return;
    dragging_ = false;
    releaseMouse();
}
