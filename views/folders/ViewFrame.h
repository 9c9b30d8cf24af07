#pragma once
// The widget a folder or file view gives its pane: it holds the view's list or tree control
// inset by the pane margin on every side, and hands files dropped on it to the program,
// which treats a dropped folder as a request for its report.
#include <QWidget>
#include <functional>
#include <string>
#include <vector>

class ViewFrame : public QWidget {
    Q_OBJECT
public:
    // The views sit this far inside their pane's area on every side.
    static constexpr int kPaneMargin = 4;

    explicit ViewFrame(QWidget* parent);

    // The control's host window, kept inset by the margin.
    void SetContent(QWidget* content);
    QRect ContentArea() const;

    // Called with the local paths (raw bytes) of a drop.
    std::function<void(const std::vector<std::string>&)> onDrop;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    QWidget* content_ = nullptr;
};

// The local file paths of a drop's URLs, as the file system names them (bytes).
std::vector<std::string> DroppedPaths(const class QMimeData* data);
