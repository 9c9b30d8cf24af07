// The program's look as a user with a dense screen and a dark desktop theme gets it: every part
// of a window in one palette, and the controls' images drawn for the screen's pixel ratio.
// The application runs at scale 2 (as QT_SCALE_FACTOR=2 gives it) for the whole executable.
#include <QApplication>
#include <QScrollBar>
#include <QStyle>
#include <QTest>
#include <QToolTip>
#include <gtest/gtest.h>

#include "ui/ProgramLook.h"
#include "ui/UiResources.h"
#include "ui/lists/DCList.h"
#include "ui/lists/DCListView.h"
#include "ui/lists/DCTree.h"

namespace {

class DenseScreenEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        qputenv("QT_SCALE_FACTOR", "2");
        app_ = new QApplication(argc_, argv_);
    }
    void TearDown() override {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        delete app_;
        app_ = nullptr;
    }

private:
    int argc_ = 1;
    char name_[16] = "look_tests";
    char* argv_[2] = {name_, nullptr};
    QApplication* app_ = nullptr;
};

const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new DenseScreenEnvironment);

// What a dark desktop theme hands an application: dark windows, rows and buttons, light text.
QPalette DarkDesktopPalette() {
    QPalette dark;
    dark.setColor(QPalette::Window, QColor(0x2B, 0x2B, 0x2B));
    dark.setColor(QPalette::WindowText, QColor(0xEE, 0xEE, 0xEE));
    dark.setColor(QPalette::Base, QColor(0x1E, 0x1E, 0x1E));
    dark.setColor(QPalette::Text, QColor(0xEE, 0xEE, 0xEE));
    dark.setColor(QPalette::Button, QColor(0x35, 0x35, 0x35));
    dark.setColor(QPalette::ButtonText, QColor(0xEE, 0xEE, 0xEE));
    dark.setColor(QPalette::Light, QColor(0x50, 0x50, 0x50));
    dark.setColor(QPalette::Mid, QColor(0x28, 0x28, 0x28));
    dark.setColor(QPalette::Dark, QColor(0x20, 0x20, 0x20));
    dark.setColor(QPalette::ToolTipBase, QColor(0x20, 0x20, 0x20));
    return dark;
}

void GiveDarkDesktopPalettes() {
    const QPalette dark = DarkDesktopPalette();
    QApplication::setPalette(dark);
    for (const char* className : {"QHeaderView", "QAbstractItemView", "QMenu", "QLabel"})
        QApplication::setPalette(dark, className);
    QToolTip::setPalette(dark);
}

double MeanLightness(const QImage& image) {
    double sum = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) sum += QColor(image.pixel(x, y)).lightnessF();
    return image.isNull() ? 0 : sum / (image.width() * image.height());
}

int SortArrowPixels(const QImage& image) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor colour(image.pixel(x, y));
            if (std::abs(colour.red() - 0x4A) < 24 && std::abs(colour.green() - 0x6F) < 24 && std::abs(colour.blue() - 0xA5) < 24)
                ++count;
        }
    return count;
}

// Answers that the second column is sorted ascending.
class SortedOwner : public DPropsCommand {
public:
    std::intptr_t OnCommand(std::string_view command, DProps*) override { return command == "sort.by" ? 2 : 0; }
};

}  // namespace

TEST(ProgramLook, EveryPartTakesTheProgramsPaletteUnderADarkDesktop) {
    GiveDarkDesktopPalettes();
    ApplyProgramLook(*qApp);

    EXPECT_EQ(QApplication::style()->name().toLower(), "fusion");
    const QPalette palette = QApplication::palette();
    EXPECT_EQ(palette, ProgramPalette());
    EXPECT_EQ(palette.color(QPalette::Window), NamedColour("panel.back"));
    EXPECT_EQ(palette.color(QPalette::Base), QColor(Qt::white));
    EXPECT_EQ(palette.color(QPalette::ToolTipBase), NamedColour("message.back"));
    for (const char* className : {"QHeaderView", "QAbstractItemView", "QMenu", "QLabel"})
        EXPECT_EQ(QApplication::palette(className), palette) << className;
    EXPECT_EQ(QToolTip::palette(), palette);

    // A list with a header, a sort arrow and a scroll bar: all of it light, like its rows, and
    // the arrow stands out of its header.
    QWidget window;
    window.resize(500, 300);
    SortedOwner owner;
    DCList list;
    list.Settings().PutLong("style", liststyle::kHeader | liststyle::kHeaderSorts);
    list.Settings().Put("columns", "Name,Size");
    list.Settings().Put("columns.width", "1,100px");
    ASSERT_TRUE(list.HostWindow(&window, "look", QRect(0, 0, 480, 280), &owner));
    for (int i = 0; i < 200; ++i) list.AddRow(i, 0, "row");
    window.show();
    QApplication::processEvents();
    ASSERT_TRUE(list.View()->verticalScrollBar()->isVisible());
    const QImage header = list.Header()->grab().toImage();
    EXPECT_GT(MeanLightness(header), 0.8);
    EXPECT_GT(MeanLightness(list.View()->verticalScrollBar()->grab().toImage()), 0.75);
    EXPECT_GT(SortArrowPixels(header), 20);

    // The theme changes while the program runs and hands its palettes out again: the
    // program's come back.
    QApplication::setPalette(DarkDesktopPalette(), "QHeaderView");
    QEvent change(QEvent::ThemeChange);
    QApplication::sendEvent(&window, &change);
    QTRY_COMPARE(QApplication::palette("QHeaderView"), palette);
    EXPECT_EQ(list.Header()->palette().color(QPalette::Button), palette.color(QPalette::Button));
}

TEST(DenseScreen, ArrowsAndCheckBoxesAreDrawnForTheScreensPixelRatio) {
    QWidget window;
    window.resize(500, 300);
    DCList list;
    list.Settings().PutLong("style", liststyle::kHeader | liststyle::kHeaderSorts | liststyle::kCheckBoxes);
    list.Settings().Put("columns", "Name,Size");
    ASSERT_TRUE(list.HostWindow(&window, "dense", QRect(0, 0, 480, 140), nullptr));
    DCTree tree;
    tree.Settings().PutLong("style", treestyle::kHeader);
    tree.Settings().Put("columns", "Folders,Size");
    ASSERT_TRUE(tree.HostWindow(&window, "dense.tree", QRect(0, 150, 480, 140), nullptr));
    window.show();
    ASSERT_EQ(list.Host()->devicePixelRatioF(), 2.0);

    for (const QPixmap* image : {&list.AscendingImage(), &list.CheckedImage(), &list.UncheckedImage(), &tree.AscendingImage()}) {
        EXPECT_EQ(image->devicePixelRatio(), 2.0);
        EXPECT_EQ(image->size(), QSize(24, 24));  // twice the pixels ...
        EXPECT_EQ(image->deviceIndependentSize(), QSizeF(12, 12));  // ... in the same place
    }
    // Rows keep their height in the window's units.
    EXPECT_EQ(list.View()->RowHeight(), std::max(QFontMetrics(list.View()->viewport()->font()).height() + 4, 16));

    // Images a view gives as pixmaps are kept as they are.
    QPixmap own(10, 10);
    own.fill(Qt::red);
    list.SetSortImages(own, own);
    EXPECT_EQ(list.AscendingImage().devicePixelRatio(), 1.0);
}
