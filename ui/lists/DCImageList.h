#pragma once
// The icons of tree rows (and list rows): images all of the size of the first one added.
#include <QPixmap>
#include <QPoint>
#include <QSize>
#include <vector>

class QPainter;

class DCImageList {
public:
    // Adds an image (scaled to the size of the first image when it differs) and answers its
    // index; -1 for a null image.
    int Add(const QPixmap& image);
    // Draws the image at position (its top-left corner); an index outside 0..Count()-1
    // draws nothing.
    void Draw(QPainter& painter, int index, const QPoint& position) const;
    void Clear();
    int Count() const { return static_cast<int>(images_.size()); }
    // The size of every image; empty while there is none.
    QSize ImageSize() const { return size_; }

private:
    std::vector<QPixmap> images_;
    QSize size_;
};
