#include "shell/ToolIcons.h"

#include <QColor>
#include <QImage>
#include <QPixmapCache>

// The compiled-in resource lives in a static library, so it is registered on
// first use rather than by a static initialiser the linker may drop.
static void RegisterIconResources()
{
    static const bool registered = [] {
        Q_INIT_RESOURCE(velkor_icons);
        return true;
    }();
    (void)registered;
}

namespace {

struct IconFile {
    const char* key;
    const char* file;
};

constexpr IconFile kIconFiles[] = {
    // main tool bar
    {"New", "new.svg"},
    {"Load", "load.svg"},
    {"Save", "save.svg"},
    {"Print", "print.svg"},
    {"Undo", "undo.svg"},
    // arrow tools
    {"None", "arrow.svg"},
    {"Move", "move.svg"},
    {"Resize", "resize.svg"},
    {"Crop", "crop.svg"},
    // node tools: the shapes the canvas draws for each kind
    {"RecordSet", "recordset.svg"},
    {"Activity", "activity.svg"},
    {"Comment", "comment.svg"},
    {"Log", "log.svg"},
    {"Function", "function.svg"},
    {"Constant", "constant.svg"},
    {"Attribute", "attribute.svg"},
    {"Parameter", "parameter.svg"},
    // edge tools: the line style of each kind
    {"Provider", "provider.svg"},
    {"Description", "description.svg"},
    {"Regulator", "regulator.svg"},
    {"PartOf", "partof.svg"},
    // vertical menu
    {"Nodes", "nodes.svg"},
    {"Edges", "edges.svg"},
    {"Login", "login.svg"},
    {"Options", "options.svg"},
    {"ActivityZoom", "activityzoom.svg"},
    {"ZoomIn", "zoomin.svg"},
    {"ZoomOut", "zoomout.svg"},
    {"CheckCons", "checkcons.svg"},
    {"Metrics", "metrics.svg"},
    {"LDL", "ldl.svg"},
    {"GeneralGroup", "group-general.svg"},
    {"DrawingGroup", "group-drawing.svg"},
    {"MetricsGroup", "group-metrics.svg"},
    // the program
    {"VelkorII", "velkorii.svg"},
};

// Edge ends are too small for vector drawing to stay sharp, so they are
// pixel masks: '#' is ink, '.' transparent.
struct EdgeMask {
    const char* key;
    const char* rows[8];
};

constexpr EdgeMask kEdgeMasks[] = {
    {"ArrowD", {"########", "########", ".######.", ".######.", "..####..", "..####..", "...##...", "...##..."}},
    {"ArrowR", {"##......", "####....", "######..", "########", "########", "######..", "####....", "##......"}},
    {"ArrowL", {"......##", "....####", "..######", "########", "########", "..######", "....####", "......##"}},
    {"ArrowU", {"...##...", "...##...", "..####..", "..####..", ".######.", ".######.", "########", "########"}},
    {"PartOfStart", {"...##...", "..####..", ".######.", "########", "########", ".######.", "..####..", "...##..."}},
};

// Edges are drawn in the window-text colour; their ends match.
constexpr QRgb kEdgeInk = qRgb(0, 0, 0);

template <typename Entry, size_t N>
const Entry* FindKey(const Entry (&table)[N], const QString& key)
{
    for (const Entry& e : table)
        if (key == QLatin1String(e.key))
            return &e;
    return nullptr;
}

template <typename Entry, size_t N>
QStringList KeysOf(const Entry (&table)[N])
{
    QStringList keys;
    for (const Entry& e : table)
        keys << QLatin1String(e.key);
    return keys;
}

} // namespace

QIcon ToolIcon(const QString& key)
{
    const IconFile* f = FindKey(kIconFiles, key);
    if (!f)
        return QIcon();
    RegisterIconResources();
    return QIcon(QStringLiteral(":/icons/") + QLatin1String(f->file));
}

QStringList ToolIconKeys() { return KeysOf(kIconFiles); }

QPixmap EdgeImage(const QString& key)
{
    const EdgeMask* m = FindKey(kEdgeMasks, key);
    if (!m)
        return QPixmap();
    const QString cacheKey = QStringLiteral("velkor-edge-") + key;
    QPixmap pixmap;
    if (QPixmapCache::find(cacheKey, &pixmap))
        return pixmap;
    QImage image(EdgeImageSize, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    for (int y = 0; y < EdgeImageSize.height(); ++y)
        for (int x = 0; x < EdgeImageSize.width(); ++x)
            if (m->rows[y][x] == '#')
                image.setPixel(x, y, kEdgeInk);
    pixmap = QPixmap::fromImage(image);
    QPixmapCache::insert(cacheKey, pixmap);
    return pixmap;
}

QStringList EdgeImageKeys() { return KeysOf(kEdgeMasks); }
