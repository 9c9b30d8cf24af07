#pragma once
// The control bar along the bottom of a tree: the breadcrumb of the selected item (a click on
// a segment selects that item) and, at the right, the save button.
#include <QFont>
#include <QWidget>
#include <string>
#include <vector>

#include "Breadcrumb.h"

class DCControl;
class DCIcon;

class DCTreeBar : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 21;
    static constexpr int kSaveCommand = 10000;

    // withSave false leaves the save button out ("ctrl.flags" bit 0).
    DCTreeBar(const DCControl& control, QWidget* parent, bool withSave);

    // The labels from the root down to the selected item; empty for none.
    void SetPath(const std::vector<std::string>& labels);
    const std::vector<BreadcrumbElement>& Elements() const { return elements_; }
    void SetSaveEnabled(bool on);
    DCIcon* SaveButton() const { return save_; }

signals:
    // A click on the segment at this index of the path.
    void segmentClicked(int pathIndex);
    void saveClicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void Layout();

    DCIcon* save_ = nullptr;
    std::vector<std::string> path_;
    std::vector<BreadcrumbElement> elements_;
    QFont font_;
    QColor back_;
    QColor border_;
    QColor text_;
    int gap_;
};
