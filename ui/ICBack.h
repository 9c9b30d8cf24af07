#pragma once
// A background picture: the image named by "rsrc", drawn at the top left and scaled by the
// control's current width over the width it had when the picture was loaded.
#include <QPixmap>

#include "ICControl.h"

class ICBack : public ICControl {
    Q_OBJECT
public:
    explicit ICBack(QWidget* parent = nullptr);
    // Reads "rsrc" from props; false when there is no such picture.
    bool LoadPicture(const DProps& props);
    bool HasPicture() const { return !picture_.isNull(); }

protected:
    void DrawBackground(QPainter& painter, const QRect& rect) override;

private:
    QPixmap picture_;
    int baseWidth_ = 0;
};
