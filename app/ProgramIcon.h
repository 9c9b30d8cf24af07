#pragma once
// The program's own icon (the window's, the About box's), drawn from its SVG.
#include <QIcon>
#include <QPixmap>

// The icon at a logical size for a device pixel ratio.
QPixmap ProgramIconPixmap(int size, qreal devicePixelRatio = 1.0);
// The icon in the usual window sizes.
QIcon ProgramIcon();
