#include "shell/ToolIcons.h"

#include "ScreenContents.h"
#include "ShellShots.h"
#include "ToolBarAsDrawn.h"

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QToolBar>
#include <QTransform>
#include <QVBoxLayout>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

struct KeyAtSize {
    const char* key;
    QSize size;
};

// Every key the tool bars and the vertical menu use, at the size it is shown.
const KeyAtSize kShownKeys[] = {
    {"New", MenuBarIconSize}, {"Load", MenuBarIconSize}, {"Save", MenuBarIconSize},
    {"Print", MenuBarIconSize}, {"Undo", MenuBarIconSize},
    {"None", ToolBarIconSize}, {"Move", ToolBarIconSize}, {"Resize", ToolBarIconSize}, {"Crop", ToolBarIconSize},
    {"RecordSet", ToolBarIconSize}, {"Activity", ToolBarIconSize}, {"Comment", ToolBarIconSize},
    {"Log", ToolBarIconSize}, {"Function", ToolBarIconSize}, {"Constant", ToolBarIconSize},
    {"Attribute", ToolBarIconSize}, {"Parameter", ToolBarIconSize},
    {"Provider", ToolBarIconSize}, {"Description", ToolBarIconSize}, {"Regulator", ToolBarIconSize},
    {"PartOf", ToolBarIconSize},
    {"Nodes", VerticalMenuIconSize}, {"Edges", VerticalMenuIconSize}, {"Login", VerticalMenuIconSize},
    {"Options", VerticalMenuIconSize}, {"ActivityZoom", VerticalMenuIconSize}, {"ZoomIn", VerticalMenuIconSize},
    {"ZoomOut", VerticalMenuIconSize}, {"CheckCons", VerticalMenuIconSize}, {"Metrics", VerticalMenuIconSize},
    {"LDL", VerticalMenuIconSize},
    {"GeneralGroup", MenuGroupIconSize}, {"DrawingGroup", MenuGroupIconSize}, {"MetricsGroup", MenuGroupIconSize},
    {"VelkorII", VerticalMenuIconSize},
};

int InkedPixels(const QImage& image)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += qAlpha(image.pixel(x, y)) > 0 ? 1 : 0;
    return n;
}

// The largest colour spread of any visible pixel: 0 for pure greys.
int LargestColourSpread(const QImage& image)
{
    int spread = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = QColor::fromRgba(image.pixel(x, y));
            if (c.alpha() < 128)
                continue;
            const int hi = std::max({c.red(), c.green(), c.blue()});
            const int lo = std::min({c.red(), c.green(), c.blue()});
            spread = std::max(spread, hi - lo);
        }
    return spread;
}

QImage Rotated(const QImage& image, int degrees)
{
    return image.transformed(QTransform().rotate(degrees)).convertToFormat(QImage::Format_ARGB32);
}

int InkInRow(const QImage& image, int y)
{
    int n = 0;
    for (int x = 0; x < image.width(); ++x)
        n += qAlpha(image.pixel(x, y)) > 0 ? 1 : 0;
    return n;
}

} // namespace

TEST(ToolIcons, EveryKeyOfTheBarsAndTheMenuHasAPictureDrawnForItsSize)
{
    for (const KeyAtSize& k : kShownKeys) {
        SCOPED_TRACE(k.key);
        const QIcon icon = ToolIcon(QLatin1String(k.key));
        ASSERT_FALSE(icon.isNull());
        const QImage normal = icon.pixmap(k.size).toImage();
        // Drawn with the proportions of its place, so nothing is squeezed.
        EXPECT_EQ(normal.size(), k.size);
        const int area = k.size.width() * k.size.height();
        EXPECT_GT(InkedPixels(normal), area / 8) << "too faint to read";
        EXPECT_LT(InkedPixels(normal), area) << "no transparent margin";

        const QImage disabled = icon.pixmap(k.size, QIcon::Disabled).toImage();
        EXPECT_EQ(disabled.size(), k.size);
        EXPECT_NE(disabled, normal);
        EXPECT_LE(LargestColourSpread(disabled), 8) << "a disabled button shows grey";
    }
    EXPECT_EQ(ToolIconKeys().size(), int(std::size(kShownKeys)));
}

TEST(ToolIcons, UnknownKeysGiveNoPicture)
{
    for (const char* key : {"", "new", "NONE", "Arrow", "Node", "Edge", "General", "ArrowD"})
        EXPECT_TRUE(ToolIcon(QLatin1String(key)).isNull()) << key;
}

TEST(EdgeImages, EachKeyIsAnEightPixelMark)
{
    EXPECT_EQ(EdgeImageKeys().join(',').toStdString(), "ArrowD,ArrowR,ArrowL,ArrowU,PartOfStart");
    for (const char* key : {"ArrowD", "ArrowR", "ArrowL", "ArrowU", "PartOfStart"}) {
        SCOPED_TRACE(key);
        const QPixmap pixmap = EdgeImage(QLatin1String(key));
        ASSERT_FALSE(pixmap.isNull());
        EXPECT_EQ(pixmap.size(), QSize(8, 8));
        const QImage image = pixmap.toImage();
        EXPECT_GT(InkedPixels(image), 16);
        EXPECT_LT(InkedPixels(image), 64);
    }
    for (const char* key : {"", "arrowd", "PartOf", "ArrowX"})
        EXPECT_TRUE(EdgeImage(QLatin1String(key)).isNull()) << key;
}

TEST(EdgeImages, ArrowsPointTheWayTheirKeysSay)
{
    // Each arrow is the one before turned a quarter clockwise.
    const char* clockwise[] = {"ArrowR", "ArrowD", "ArrowL", "ArrowU"};
    for (int i = 0; i < 4; ++i) {
        const QImage from = EdgeImage(QLatin1String(clockwise[i])).toImage().convertToFormat(QImage::Format_ARGB32);
        const QImage to = EdgeImage(QLatin1String(clockwise[(i + 1) % 4])).toImage().convertToFormat(QImage::Format_ARGB32);
        EXPECT_EQ(Rotated(from, 90), to) << clockwise[i] << " turned";
    }
    // "ArrowD" is broad at the top and comes to its point at the bottom.
    const QImage down = EdgeImage(QStringLiteral("ArrowD")).toImage();
    EXPECT_EQ(InkInRow(down, 0), 8);
    EXPECT_LT(InkInRow(down, 7), InkInRow(down, 0));

    const QImage mark = EdgeImage(QStringLiteral("PartOfStart")).toImage().convertToFormat(QImage::Format_ARGB32);
    EXPECT_EQ(Rotated(mark, 90), mark) << "the part-of mark has no direction";
}

// The sheet a person looks at to judge the set, and what it must hold: each
// key at its real size, then three times magnified pixel by pixel, normal
// and disabled, the disabled one grey; the edge ends likewise, magnified
// four times, on white.
TEST(ToolIcons, TheReviewSheetShowsEachPictureMagnifiedPixelByPixelAndItsDisabledOneGrey)
{
    const int zoom = 3;
    const int cellWidth = 35 * zoom * 2 + 3 * 12;
    const int cellHeight = 32 * zoom + 60;
    const int columns = 4;
    const int count = int(std::size(kShownKeys)) + 1;
    QImage sheet(columns * cellWidth, ((count + columns - 1) / columns) * cellHeight, QImage::Format_ARGB32);
    sheet.fill(QColor(0xef, 0xf0, 0xf1));
    QPainter p(&sheet);
    QFont font = p.font();
    font.setPixelSize(12);
    p.setFont(font);
    int index = 0;
    for (const KeyAtSize& k : kShownKeys) {
        const QPoint cell((index % columns) * cellWidth, (index / columns) * cellHeight);
        const QIcon icon = ToolIcon(QLatin1String(k.key));
        const QPixmap normal = icon.pixmap(k.size);
        const QPixmap disabled = icon.pixmap(k.size, QIcon::Disabled);
        p.drawPixmap(cell + QPoint(6, 6), normal);
        const QSize big = k.size * zoom;
        p.drawPixmap(QRect(cell + QPoint(6, 12 + k.size.height()), big), normal);
        p.drawPixmap(QRect(cell + QPoint(18 + big.width(), 12 + k.size.height()), big), disabled);
        p.setPen(Qt::black);
        p.drawText(cell + QPoint(12 + k.size.width(), 20), QLatin1String(k.key));
        ++index;
    }
    // The edge ends, eight pixels each, on white as on a canvas.
    const QPoint cell((index % columns) * cellWidth, (index / columns) * cellHeight);
    p.fillRect(QRect(cell, QSize(cellWidth, cellHeight)), Qt::white);
    int x = 6;
    for (const QString& key : EdgeImageKeys()) {
        p.drawPixmap(cell + QPoint(x, 6), EdgeImage(key));
        p.drawPixmap(QRect(cell + QPoint(x, 20), QSize(8 * 4, 8 * 4)), EdgeImage(key));
        x += 8 * 4 + 10;
    }
    p.drawText(cell + QPoint(6, 70), QStringLiteral("edge ends"));
    p.end();
    EXPECT_TRUE(sheet.save(ShotPath(QStringLiteral("icon-sheet.png"))));

    // A picture magnified by a whole factor, as its place on the sheet must show it.
    const auto magnified = [](const QImage& real, int factor) {
        return real.scaled(real.size() * factor, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    };
    index = 0;
    for (const KeyAtSize& k : kShownKeys) {
        SCOPED_TRACE(k.key);
        const QPoint cell((index % columns) * cellWidth, (index / columns) * cellHeight);
        ++index;
        const QRect real(cell + QPoint(6, 6), k.size);
        const QRect big(cell + QPoint(6, 12 + k.size.height()), k.size * zoom);
        const QRect grey = big.translated(big.width() + 12, 0);
        EXPECT_FALSE(Blank(sheet, real));
        EXPECT_TRUE(sheet.copy(big) == magnified(sheet.copy(real), zoom)) << "magnified pixel by pixel";
        EXPECT_LE(LargestColourSpread(sheet.copy(grey)), 8) << "the disabled one grey";
        EXPECT_TRUE(sheet.copy(grey) != sheet.copy(big)) << "the disabled one drawn apart";
    }
    x = 6;
    for (const QString& key : EdgeImageKeys()) {
        SCOPED_TRACE(key.toStdString());
        const QRect real(cell + QPoint(x, 6), QSize(8, 8));
        EXPECT_FALSE(Blank(sheet, real));
        EXPECT_TRUE(sheet.copy(QRect(cell + QPoint(x, 20), QSize(8 * 4, 8 * 4))) == magnified(sheet.copy(real), 4))
            << "magnified pixel by pixel";
        x += 8 * 4 + 10;
    }
}

// The four bars as a user sees them with a scenario window active,
// "Provider" chosen and the zoom-window tools greyed, kept for a person to
// look at; the picture must draw the greyed tools grey and faint, the
// others with their dark outlines, and the chosen one pressed.
TEST(ToolIcons, ThePictureOfTheToolBarsShowsTheGreyedToolsGreyAndTheChosenOnePressed)
{
    struct Bar {
        QSize iconSize;
        QStringList keys;
    };
    const Bar bars[] = {
        {MenuBarIconSize, {"New", "Load", "Save", "Print", "Undo"}},
        {ToolBarIconSize, {"None", "Move", "Resize", "Crop"}},
        {ToolBarIconSize, {"RecordSet", "Activity", "Comment", "Log", "Function", "Constant", "Attribute", "Parameter"}},
        {ToolBarIconSize, {"Provider", "Description", "Regulator", "PartOf"}},
    };
    const QStringList greyed = {"Undo", "Function", "Constant", "Attribute", "Parameter", "Regulator", "PartOf"};
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(4, 4, 4, 4);
    for (const Bar& bar : bars) {
        auto* tools = new QToolBar(&window);
        tools->setIconSize(bar.iconSize);
        for (const QString& key : bar.keys) {
            QAction* a = tools->addAction(ToolIcon(key), key);
            a->setCheckable(bar.iconSize == ToolBarIconSize);
            a->setChecked(key == "Provider");
            a->setEnabled(!greyed.contains(key));
        }
        layout->addWidget(tools);
    }
    window.show();
    EXPECT_TRUE(window.grab().save(ShotPath(QStringLiteral("tool-bars.png"))));
    using Bars = std::vector<std::vector<std::string>>;
    Bars drawn;
    for (QToolBar* tools : window.findChildren<QToolBar*>())
        drawn.push_back(ToolBarAsDrawn(*tools));
    EXPECT_EQ(drawn, (Bars{{"New", "Load", "Save", "Print", "Undo greyed"},
                           {"None", "Move", "Resize", "Crop"},
                           {"RecordSet", "Activity", "Comment", "Log", "Function greyed", "Constant greyed",
                            "Attribute greyed", "Parameter greyed"},
                           {"Provider pressed", "Description", "Regulator greyed", "PartOf greyed"}}));
}
