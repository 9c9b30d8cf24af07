/*
 * Implements the shared base of the list and tree controls. It builds a host window and a header
 * from the settings, then lays out column widths from the width list against the host width, less
 * the vertical scroll bar's width while the bar is shown. The result is kept as widths, edges and
 * "horz.size". The header calls back through the IDCHeaderOwner methods, and sort queries and
 * clicks reach the owner as "sort.by" commands. The host's resize and screen-change callbacks
 * drive LayoutHost and the reloading of named sort images, and DestroyHost and ForgetWindows cut
 * those links.
 */
#include "DCControl.h"

#include <QApplication>
#include <QStyle>

#include "ColumnWidths.h"
#include "ui/DCIcon.h"
#include "ui/UiResources.h"

// The callback is null while no control is attached, because DestroyHost and ForgetWindows clear
// it.
void DCHost::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (onResize) onResize();
}

// Qt's internal screen-change event is only observed here: the base handler still processes it,
// and its result is returned unchanged.
bool DCHost::event(QEvent* event) {
    const bool handled = QWidget::event(event);
    if (event->type() == QEvent::ScreenChangeInternal && onScreenChange) onScreenChange();
    return handled;
}

// Each instance pushes one override cursor and pops one, so nested waits stack on Qt's override
// cursor stack.
DCWaitCursor::DCWaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
DCWaitCursor::~DCWaitCursor() { QApplication::restoreOverrideCursor(); }

DCControl::DCControl(const char* defaultName) : defaultName_(defaultName) {
    settings_.Put("name", defaultName);
    ascending_ = LoadUiPixmap(ascendingName_, PixelRatio());
    descending_ = LoadUiPixmap(descendingName_, PixelRatio());
}

// The loop pops every override cursor this control still holds, so an unmatched ShowWait(true)
// does not leave the wait cursor on.
DCControl::~DCControl() {
    DestroyHost();
    while (waits_ > 0) ShowWait(false);
}

// waits_ counts this control's pushes. An off call with none outstanding does nothing, so it
// cannot pop a cursor pushed elsewhere, such as by a DCWaitCursor.
void DCControl::ShowWait(bool on) {
    if (on) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        ++waits_;
    } else if (waits_ > 0) {
        QApplication::restoreOverrideCursor();
        --waits_;
    }
}

// The guard is checked twice: when work is posted, so nothing is queued for a context already
// gone, and again when the queued call runs, since the context can be destroyed in between.
std::function<void(std::function<void()>)> InterfaceThreadPoster(QObject* context) {
    QPointer<QObject> guard(context);
    return [guard](std::function<void()> work) {
        if (!guard) return;
        QMetaObject::invokeMethod(guard.data(), [guard, work = std::move(work)]() {
            if (guard) work();
        }, Qt::QueuedConnection);
    };
}

// The callbacks are cleared and this control's connections cut before the delete, so neither a
// resize nor the destroyed handler (which emits detached) reaches the control. ForgetWindows
// clears host_ itself for that reason.
void DCControl::DestroyHost() {
    if (!host_) return;
    DCHost* host = host_.data();
    host->onResize = nullptr;
    host->onScreenChange = nullptr;
    disconnect(host, nullptr, this, nullptr);
    ForgetWindows();
    delete host;
}

// The caller's props gain "from", so a reused DProps carries it afterwards.
std::intptr_t DCControl::Send(std::string_view command, DProps& props) const {
    if (!owner_) return 0;
    props.Put("from", Name());
    return owner_->OnCommand(command, &props);
}

void DCControl::ReportError(const char* type) const {
    DProps props;
    props.Put("type", type);
    Send("error", props);
}

Colour DCControl::SettingColour(std::string_view key, Colour def) const {
    Colour colour = def;
    if (!ParseColourText(settings_.GetString(key), colour)) return def;
    return colour;
}

QFont DCControl::SettingFont(std::string_view key) const {
    std::string name = settings_.GetString(key);
    return name.empty() ? QApplication::font() : NamedFont(name);
}

void DCControl::Show(bool on) {
    if (host_) host_->setVisible(on);
}

// Clearing the names marks the images as given as pixmaps, so LoadNamedImages stops replacing them
// on screen changes.
void DCControl::SetSortImages(const QPixmap& ascending, const QPixmap& descending) {
    ascendingName_.clear();
    descendingName_.clear();
    ascending_ = ascending;
    descending_ = descending;
    if (header_) header_->SetSortImages(ascending_, descending_);
}

// The names are set after the pixmap overload has cleared them. In the other order they would end
// up empty, and the images would never be reloaded for a new pixel ratio.
void DCControl::SetSortImages(std::string_view ascendingName, std::string_view descendingName) {
    SetSortImages(LoadUiPixmap(ascendingName, PixelRatio()), LoadUiPixmap(descendingName, PixelRatio()));
    ascendingName_ = ascendingName;
    descendingName_ = descendingName;
}

// Before a host exists, the application's ratio is used; without an application object the ratio
// is 1.0.
qreal DCControl::PixelRatio() const {
    if (host_) return host_->devicePixelRatioF();
    return qApp ? qApp->devicePixelRatio() : 1.0;
}

// The copies matter because SetSortImages clears the member names before assigning its arguments
// back; views into those members would by then read cleared strings.
void DCControl::LoadNamedImages() {
    if (ascendingName_.empty()) return;
    const std::string ascending = ascendingName_;
    const std::string descending = descendingName_;
    SetSortImages(ascending, descending);
}

std::string DCControl::ColumnTitle(int column) const {
    if (column < 0 || column >= ColumnCount()) return {};
    return titles_[static_cast<size_t>(column)];
}

int DCControl::ScrollBarWidth() const {
    QStyle* style = host_ ? host_->style() : QApplication::style();
    return style->pixelMetric(QStyle::PM_ScrollBarExtent);
}

// This is judged by the bar's range, not by whether the widget is visible.
bool DCControl::VerticalBarShown() const {
    return verticalBar_ && verticalBar_->maximum() > verticalBar_->minimum();
}

int DCControl::AvailableWidth(int hostWidth) const {
    return AvailableHeaderWidth(hostWidth, VerticalBarShown() ? ScrollBarWidth() : 0);
}

// The old bar is disconnected so its range changes no longer trigger layouts; a null bar just
// stops the watching.
void DCControl::WatchVerticalBar(QScrollBar* bar) {
    if (verticalBar_) disconnect(verticalBar_, nullptr, this, nullptr);
    verticalBar_ = bar;
    if (bar) connect(bar, &QScrollBar::rangeChanged, this, &DCControl::OnVerticalRangeChanged);
}

void DCControl::OnVerticalRangeChanged() {
    // The rows grew past the view or shrank into it: the scroll bar comes or goes, and with it
    // the width the columns have.
    if (relayingOut_ || !host_ || VerticalBarShown() == columnsBesideBar_) return;
    // columnsBesideBar_ holds the bar state of the last layout, so only a change in that state
    // lays out again. relayingOut_ stops re-entry when the layout or repaint changes the range
    // once more.
    relayingOut_ = true;
    LayoutColumns(host_->width());
    RepaintRows();
    relayingOut_ = false;
}

DCHost* DCControl::CreateHost(QWidget* parent, std::string_view name, const QRect& area, DPropsCommand* owner) {
    if (host_) DestroyHost();
    if (!name.empty()) settings_.Put("name", name);
    owner_ = owner;
    auto* host = new DCHost(parent);
    host->setObjectName(QString::fromStdString(Name()));
    host->setGeometry(area);
    host_ = host;
    // This covers a host deleted from outside, for example with its parent: the control forgets
    // its windows and emits detached.
    connect(host, &QObject::destroyed, this, [this]() {
        ForgetWindows();
        emit detached();
    });

    // Titles and hints are read again at each hosting, so settings changed between hostings take
    // effect.
    titles_ = SplitCommaList(settings_.GetString("columns"));
    hints_ = SplitCommaList(settings_.GetString("columns.hints"));
    // Until the first layout the header's own section sizes are the columns' current widths.
    widths_.clear();
    edges_ = ::ColumnEdges(widths_);
    header_ = new DCHeader(*this, host);
    header_->setFont(SettingFont("font.head"));
    header_->SetTitles(titles_);
    std::vector<int> alignments;
    for (int column = 0; column < ColumnCount(); ++column) alignments.push_back(ColumnAlignment(column));
    header_->SetAlignments(alignments);
    header_->SetSortImages(ascending_, descending_);
    header_->setSectionsClickable(HeaderSorts());
    // A missing or non-positive height becomes the header font's height plus 8 (font height 13
    // gives 21). It is written back so readers of "head.height" see the height in use.
    int headHeight = settings_.GetInt("head.height", 0);
    if (headHeight <= 0) headHeight = QFontMetrics(header_->font()).height() + 8;
    settings_.PutLong("head.height", headHeight);
    header_->setFixedHeight(headHeight);
    header_->setVisible(HeaderShown() && !titles_.empty());
    host->onResize = [this]() { LayoutHost(); };
    host->onScreenChange = [this]() { LoadNamedImages(); };
    // The images are reloaded at the new host's pixel ratio, which can differ from the one used in
    // the constructor.
    LoadNamedImages();
    return host;
}

// Only what is tied to the windows is reset; settings and texts stay. edges_ goes back to {0}, so
// ColumnEdges().back() stays valid.
void DCControl::ForgetWindows() {
    WatchVerticalBar(nullptr);
    columnsBesideBar_ = false;
    if (host_) {
        host_->onResize = nullptr;
        host_->onScreenChange = nullptr;
    }
    host_.clear();
    header_ = nullptr;
    titles_.clear();
    hints_.clear();
    widths_.clear();
    edges_ = {0};
}

// Widths {100, 50} give edges {0, 100, 150} and a "horz.size" of 150.
void DCControl::StoreWidths(const std::vector<int>& widths) {
    widths_ = widths;
    edges_ = ::ColumnEdges(widths_);
    settings_.PutLong("horz.size", edges_.back());
}

void DCControl::LayoutColumns(int hostWidth) {
    if (!header_ || titles_.empty()) return;
    const int available = AvailableWidth(hostWidth);
    std::vector<int> widths;
    // ColumnCount() is non-zero here because titles_ is not empty. The width is divided as
    // integers: 301 px over 3 columns gives 100 each, and StretchLastColumn then makes the last
    // one 101. A negative width counts as 0.
    if (EqualColumns()) {
        const int each = std::max(available, 0) / ColumnCount();
        widths.assign(titles_.size(), each);
    } else {
        std::vector<int> current = widths_;
        // Before the first layout widths_ is empty, so the header's section sizes serve as the
        // widths that unweighted entries keep.
        if (current.size() != titles_.size()) current = header_->Widths();
        widths = LayoutColumnWidths(settings_.GetString("columns.width"), current, available);
    }
    widths = StretchLastColumn(widths, available);
    // This is recorded so OnVerticalRangeChanged lays out again only when the bar's shown state
    // changes.
    columnsBesideBar_ = VerticalBarShown();
    ShowWidths(widths);
    StoreWidths(widths);
}

void DCControl::ShowWidths(const std::vector<int>& widths) {
    std::vector<int> sections = widths;
    // The overhang is the scroll bar's width while the bar is shown, else 0. With host 500 and bar
    // 17, the columns fill 483 and the last section is 17 wider, reaching 500.
    const int overhang = host_ ? std::max(0, host_->width() - AvailableWidth(host_->width())) : 0;
    if (!sections.empty()) sections.back() += overhang;
    header_->SetWidths(sections, overhang);
}

// The owner's answer to "sort.by" without a column is read as the signed sort state; without an
// owner Send gives 0, so no arrow is drawn.
int DCControl::HeaderSortState() {
    DProps props;
    return static_cast<int>(Send("sort.by", props));
}

// Columns go to the owner 1-based. The header is repainted because it asks for the sort state on
// each paint.
void DCControl::HeaderClicked(int column) {
    if (!HeaderSorts() || !owner_) return;
    DProps props;
    props.PutLong("column", column + 1);
    props.PutLong("button", 0);
    Send("sort.by", props);
    Resort();
    if (header_) header_->viewport()->update();
}

void DCControl::HeaderResizedByUser() {
    if (!header_ || !host_) return;
    const int available = AvailableWidth(host_->width());
    // The dragged sizes are stretched so the columns still end at the available width. The width
    // list is rewritten only when the result differs from the last layout, so a drag that changes
    // nothing leaves the setting as it was.
    std::vector<int> widths = StretchLastColumn(header_->Widths(), available);
    ShowWidths(widths);
    if (widths != widths_) {
        settings_.Put("columns.width", RewriteWidthList(settings_.GetString("columns.width"), widths));
        StoreWidths(widths);
    }
    header_->viewport()->update();
    RepaintRows();
}

std::string DCControl::HeaderHint(int column) const {
    if (column < 0 || column >= static_cast<int>(hints_.size())) return {};
    return hints_[static_cast<size_t>(column)];
}

DCIcon* CreateBarSaveButton(const DCControl& control, QWidget* bar, int id, const QColor& back, const char* hintKey,
                            const char* hintDefault) {
    DProps icon;
    icon.Put("name", "ctrl.save");
    icon.PutLong("id", id);
    // The save image falls back to "ISAVE20" when the control has no "rsrc.save" setting.
    icon.Put("rsrc", control.Settings().GetString("rsrc.save", "ISAVE20"));
    icon.Put("hint", control.Texts().GetString(hintKey, hintDefault));
    icon.Put("color.back", ColourToHtml(FromQColor(back)));
    return new DCIcon(bar, icon);
}
