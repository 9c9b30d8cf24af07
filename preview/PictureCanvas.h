#pragma once
// The drawing surface of the picture and PDF views: the picture at the top left, shrunk to
// the window's width (or, when the window is less tall than the picture and its lines and
// the room left for the picture is taller than 100 pixels, to that room), the tag lines
// below it ("name: value", 4 pixels from the left), the rest white. A picture that could
// not be shown leaves its reason in place of it.
#include <QImage>
#include <QPixmap>
#include <QWidget>
#include <string>
#include <utility>
#include <vector>

using TagLines = std::vector<std::pair<std::string, std::string>>;

class PictureCanvas : public QWidget {
    Q_OBJECT
public:
    explicit PictureCanvas(QWidget* parent);

    void SetContent(QImage picture, TagLines lines, QString error);
    void ClearContent();
    void SetTextFont(const QFont& font);

    const QImage& Picture() const { return picture_; }
    const TagLines& Lines() const { return lines_; }
    const QString& Error() const { return error_; }
    // Where the picture is drawn in the current size (empty without a picture).
    QRect PictureRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QImage picture_;
    QPixmap shown_;  // the picture at the size it is drawn, made once per size
    TagLines lines_;
    QString error_;
    QFont font_;
};

// The size a picture of size is kept at for a longest side of limit: its width is
// min(limit, width) and its height follows, unless that height exceeds limit, which then
// sets the height and the width follows. Unchanged when limit is below 24 or the picture
// fits.
QSize KeptPictureSize(QSize size, int limit);
// The rectangle at the top left a picture of size takes in a client of that size, leaving
// linesHeight pixels below it for the tag lines when the client is too short for both.
QRect PlacedPictureRect(QSize picture, QSize client, int linesHeight = 0);
