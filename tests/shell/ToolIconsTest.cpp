#include "shell/ToolIcons.h"

#include "MainWindowFixture.h"
#include "ShellShots.h"
#include "ToolBarAsDrawn.h"
#include "canvas/DrawingWindowHost.h"
#include "shell/MenuHandlers.h"
#include "shell/VerticalMenu.h"

#include <QAbstractButton>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QToolBar>
#include <QTransform>
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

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

// ---- The pictures as the program shows them ------------------------------------------

// Where the picture holds the image: a place where every pixel the image
// fully covers stands as the image has it. Null when there is none.
std::optional<QPoint> PlaceOf(const QImage& picture, const QImage& image)
{
    const QImage whole = picture.convertToFormat(QImage::Format_ARGB32);
    const QImage part = image.convertToFormat(QImage::Format_ARGB32);
    QList<QPoint> solid;
    for (int y = 0; y < part.height(); ++y)
        for (int x = 0; x < part.width(); ++x)
            if (qAlpha(part.pixel(x, y)) == 255)
                solid << QPoint(x, y);
    if (solid.isEmpty())
        return std::nullopt;
    for (int y = 0; y + part.height() <= whole.height(); ++y)
        for (int x = 0; x + part.width() <= whole.width(); ++x) {
            const QPoint at(x, y);
            if (std::all_of(solid.begin(), solid.end(),
                            [&](QPoint p) { return whole.pixel(at + p) == part.pixel(p); }))
                return at;
        }
    return std::nullopt;
}

// A button of the main window as the program draws it: the key of its
// picture, the button's own picture, and whether the program has it on.
struct ShownButton {
    QString key;
    QImage picture;
    bool enabled = true;
};

// The buttons of the main window's four bars, then the vertical menu's
// headers and items, each group opened in turn.
std::vector<ShownButton> ShownButtons(MDIForm1& main)
{
    std::vector<ShownButton> shown;
    for (QToolBar* bar : {&main.MenuBar(), &main.ArrowBar(), &main.NodeBar(), &main.EdgeBar()})
        for (QAction* action : bar->actions())
            if (QWidget* button = bar->widgetForAction(action))
                shown.push_back({action->objectName(), button->grab().toImage(), action->isEnabled()});
    VerticalMenu& menu = main.VerticalMenu();
    const int open = menu.currentGroup();
    for (int group = 1; group <= menu.groupCount(); ++group) {
        menu.setCurrentGroup(group);
        QCoreApplication::processEvents();
        QAbstractButton* header = menu.groupButton(group);
        shown.push_back({menu.groupCaption(group) + QStringLiteral("Group"), header->grab().toImage(),
                         header->isEnabled()});
        for (int item = 1; item <= menu.itemCount(group); ++item) {
            QAbstractButton* button = menu.itemButton(group, item);
            shown.push_back({menu.itemKey(group, item), button->grab().toImage(), button->isEnabled()});
        }
    }
    menu.setCurrentGroup(open);
    QCoreApplication::processEvents();
    return shown;
}

QSize ShownSize(const QString& key)
{
    for (const KeyAtSize& k : kShownKeys)
        if (key == QLatin1String(k.key))
            return k.size;
    return {};
}

// The main window as the user first works with it: the node tools shown
// from the vertical menu (the program hides their band at first), then a
// New.
class ToolIconsAsShown : public MainWindowFixture {
protected:
    void ShowNodeTools()
    {
        VerticalMenu& menu = main->VerticalMenu();
        menu.groupButton(1)->click();
        ASSERT_EQ(menu.itemKey(1, 1), "Nodes");
        menu.itemButton(1, 1)->click();
        ASSERT_TRUE(main->NodeBar().isVisible());
    }
    void New()
    {
        prompts.answerInput(QStringLiteral("Scenario1"));
        main->MenuBarButton(QStringLiteral("New"))->trigger();
        ASSERT_NE(LoadedDrawForm(0), nullptr);
        QCoreApplication::processEvents();
    }
};

// The sheet a person looks at to judge the set, and what it must hold:
// every button of the main window's bars and vertical menu as the program
// draws it on a new canvas and once the canvas has closed, at its real size
// and three times magnified, with the program's own picture and the edge
// ends beside them. Each button draws its key's picture at the size drawn
// for its place, unscaled, and the grey one when the program has it off.
TEST_F(ToolIconsAsShown, TheReviewSheetShowsEachButtonAsTheProgramDrawsItOnACanvasAndOnceItHasClosed)
{
    ShowNodeTools();
    New();
    const std::vector<ShownButton> onCanvas = ShownButtons(*main);
    prompts.answer(MsgResult::OK);
    CloseScenario();
    ASSERT_EQ(prompts.last().text, "ARE YOU SURE YOU WANT TO CLOSE Scenario1 ?");
    QCoreApplication::processEvents();
    const std::vector<ShownButton> closed = ShownButtons(*main);
    ASSERT_EQ(closed.size(), onCanvas.size());
    QStringList off;
    for (const ShownButton& b : closed)
        if (!b.enabled)
            off << b.key;
    EXPECT_EQ(off, (QStringList{"Save", "Print", "Undo", "None", "Move", "Resize", "Crop", "RecordSet", "Activity",
                                "Comment", "Log", "Function", "Constant", "Attribute", "Parameter", "Provider",
                                "Description", "Regulator", "PartOf"}))
        << "the sheet shows every drawing tool's grey picture";

    QStringList keys{QStringLiteral("VelkorII")};
    for (const ShownButton& b : closed)
        keys << b.key;
    QStringList allKeys;
    for (const KeyAtSize& k : kShownKeys)
        allKeys << QLatin1String(k.key);
    keys.sort();
    allKeys.sort();
    EXPECT_EQ(keys, allKeys) << "the program shows every picture, and no button goes without one";

    for (const std::vector<ShownButton>* state : {&onCanvas, &closed})
        for (const ShownButton& b : *state) {
            SCOPED_TRACE(b.key.toStdString() + (state == &onCanvas ? " on a canvas" : " once it has closed"));
            const QImage picture = ToolIcon(b.key)
                                       .pixmap(ShownSize(b.key), b.enabled ? QIcon::Normal : QIcon::Disabled)
                                       .toImage();
            EXPECT_TRUE(PlaceOf(b.picture, picture)) << (b.enabled ? "its picture" : "its grey picture");
        }
    const QImage programPicture = main->windowIcon().pixmap(VerticalMenuIconSize).toImage();
    EXPECT_EQ(programPicture, ToolIcon(QStringLiteral("VelkorII")).pixmap(VerticalMenuIconSize).toImage());

    const int zoom = 3;
    QSize largest;
    for (const ShownButton& b : closed)
        largest = largest.expandedTo(b.picture.size());
    const QSize cell(2 * (largest.width() * zoom + 12), largest.height() * (zoom + 1) + 36);
    const int columns = 4;
    const int count = int(closed.size()) + 1;
    QImage sheet(columns * cell.width(), ((count + columns - 1) / columns) * cell.height(), QImage::Format_ARGB32);
    sheet.fill(QColor(0xef, 0xf0, 0xf1));
    QPainter p(&sheet);
    QFont font = p.font();
    font.setPixelSize(12);
    p.setFont(font);
    int index = 0;
    for (; index < int(closed.size()); ++index) {
        const QPoint at((index % columns) * cell.width(), (index / columns) * cell.height());
        p.setPen(Qt::black);
        p.drawText(at + QPoint(6, 16), closed[index].key);
        const QImage looks[] = {onCanvas[index].picture, closed[index].picture};
        for (int look = 0; look < 2; ++look) {
            const QPoint column = at + QPoint(6 + look * (cell.width() / 2), 24);
            p.drawImage(column, looks[look]);
            p.drawImage(QRect(column + QPoint(0, largest.height() + 6), looks[look].size() * zoom), looks[look]);
        }
    }
    // The program's picture, and the edge ends, eight pixels each, on white as on a canvas.
    const QPoint at((index % columns) * cell.width(), (index / columns) * cell.height());
    p.fillRect(QRect(at, cell), Qt::white);
    p.drawImage(at + QPoint(6, 6), programPicture);
    int x = 6;
    for (const QString& key : EdgeImageKeys()) {
        p.drawPixmap(at + QPoint(x, 48), EdgeImage(key));
        p.drawPixmap(QRect(at + QPoint(x, 62), EdgeImageSize * 4), EdgeImage(key));
        x += EdgeImageSize.width() * 4 + 10;
    }
    p.end();
    EXPECT_TRUE(sheet.save(ShotPath(QStringLiteral("icon-sheet.png"))));
}

// The four bars as a user sees them after a New, with "Provider" chosen, kept
// for a person to look at: the program greys the zoom window's tools and
// Undo, which the picture must draw grey and faint, the others with their
// dark outlines, and the chosen one pressed.
TEST_F(ToolIconsAsShown, ThePictureOfTheToolBarsShowsTheGreyedToolsGreyAndTheChosenOnePressed)
{
    ShowNodeTools();
    New();
    MDIForm1::BarButton(main->EdgeBar(), QStringLiteral("Provider"))->trigger();
    QCoreApplication::processEvents();
    EXPECT_TRUE(main->grab(main->MainBarGeometry()).save(ShotPath(QStringLiteral("tool-bars.png"))));

    using Bars = std::vector<std::vector<std::string>>;
    Bars drawn;
    for (QToolBar* tools : {&main->MenuBar(), &main->ArrowBar(), &main->NodeBar(), &main->EdgeBar()})
        drawn.push_back(ToolBarAsDrawn(*tools));
    EXPECT_EQ(drawn, (Bars{{"New", "Load", "Save", "Print", "Undo greyed"},
                           {"None", "Move", "Resize", "Crop"},
                           {"RecordSet", "Activity", "Comment", "Log", "Function greyed", "Constant greyed",
                            "Attribute greyed", "Parameter greyed"},
                           {"Provider pressed", "Description", "Regulator greyed", "PartOf greyed"}}));
}

} // namespace
