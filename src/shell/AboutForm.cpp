/*
 * Builds a fixed-size window of credits and pictures from tables of positions, and opens a web
 * page or a mail draft when one of its two link labels is clicked. The constructor places the
 * controls and then calls Form_Load(), which finds the labels for the program name by their object
 * names and fills them. The click handlers pass the build settings through WebPageLink() and
 * MailLink(); these answer an empty string for an address they do not accept, and then nothing is
 * opened.
 */
#include "shell/AboutForm.h"

#include "platform/DesignFont.h"
#include "platform/Prompts.h"
#include "platform/TwipsGeometry.h"
#include "platform/WindowHelpers.h"
#include "shell/BuildSettings.h"
#include "shell/ToolIcons.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QSvgRenderer>
#include <QUrl>
#include <QUrlQuery>

#include <algorithm>
#include <functional>
#include <utility>

using TwipsGeometry::PixelRect;

namespace {

constexpr double kClientWidth = 4725;
constexpr double kClientHeight = 5175;

// A label that opens something when clicked: blue text under a hand.
class LinkLabel final : public QLabel {
public:
    LinkLabel(std::function<void()> clicked, QWidget* parent) : QLabel(parent), m_clicked(std::move(clicked))
    {
        setCursor(Qt::PointingHandCursor);
        QPalette blue = palette();
        blue.setColor(QPalette::WindowText, QColor(0, 0, 255));
        setPalette(blue);
    }

protected:
    // Acts on the release, and only while the pointer is still over the label, so a press can be
    // called off by dragging away before letting go.
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            m_clicked();
    }

private:
    std::function<void()> m_clicked;
};

// One of the window's pictures, stretched to its control.
QPixmap StretchedPicture(const QString& svg, QSize size)
{
    QPixmap picture(size);
    // A new pixmap starts with undefined pixels, which would show wherever the drawing leaves a
    // gap.
    picture.fill(Qt::transparent);
    QSvgRenderer renderer(svg);
    QPainter painter(&picture);
    renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(size)));
    return picture;
}

struct LabelDesign {
    const char* name;
    double left, top, width, height;
    double points;
    bool bold;
    Qt::Alignment alignment;
};

void Place(QLabel* label, const LabelDesign& d, const QString& text)
{
    label->setObjectName(QLatin1String(d.name));
    // The geometry has to be set before the font is chosen, because the fitting below uses the
    // label's width in pixels.
    label->setGeometry(PixelRect(d.left, d.top, d.width, d.height));
    label->setAlignment(d.alignment | Qt::AlignVCenter);
    label->setText(text);
    const QFont font = DesignFont(QStringLiteral("MS Sans Serif"), d.points, d.bold);
    // A credit wraps within its room; a single line shrinks to fit it.
    label->setWordWrap(d.height > 300);
    // Of the labels in this window only Credit, 420 twips high, wraps and keeps its font size. The
    // others are at most 285 high, stay on one line and go through FittingFont().
    label->setFont(label->wordWrap() ? font : FittingFont(font, text, label->width()));
}

} // namespace

AboutForm::AboutForm() : QWidget(nullptr, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                                              | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("AboutForm"));
    setFixedSize(PixelRect(0, 0, kClientWidth, kClientHeight).size());

    auto* picture1 = new QLabel(this);
    picture1->setObjectName(QStringLiteral("Picture1"));
    picture1->setGeometry(PixelRect(45, 45, 780, 825));
    picture1->setAlignment(Qt::AlignCenter);
    // The icon is asked for as a square of the control's shorter side, here the width (780 twips
    // against 825), and the alignment centres it in the rest.
    picture1->setPixmap(ToolIcon(QStringLiteral("VelkorII")).pixmap(std::min(picture1->width(), picture1->height())));

    // MainLabel has no text yet; Form_Load() gives it the program name.
    const std::pair<LabelDesign, QString> labels[] = {
        {{"MainLabel", 37, 270, 4650, 285, 12, true, Qt::AlignHCenter}, QString()},
        {{"Label3", 1815, 600, 960, 285, 8.25, true, Qt::AlignLeft}, QStringLiteral("Version:1.0")},
        {{"Label2", 0, 900, 4695, 285, 9.75, true, Qt::AlignHCenter},
         QStringLiteral("Graphical Representation of ETL Scenarios")},
        {{"Credit", 675, 3465, 3930, 420, 8.25, true, Qt::AlignLeft}, BuildSettings::Institution},
        {{"Project", 855, 4005, 3660, 195, 8.25, false, Qt::AlignLeft}, BuildSettings::ProjectCredit},
        {{"MyName", 0, 4275, 2985, 240, 8.25, false, Qt::AlignLeft}, BuildSettings::AuthorName},
    };
    for (const auto& [design, text] : labels)
        Place(new QLabel(this), design, text);

    const struct {
        const char* name;
        double left, top, width, height;
        const char* svg;
    } images[] = {
        {"Image1", 0, 1215, 4740, 2040, ":/icons/about-banner.svg"},
        {"Image2", 90, 3330, 555, 600, ":/icons/about-emblem.svg"},
    };
    for (const auto& i : images) {
        auto* image = new QLabel(this);
        image->setObjectName(QLatin1String(i.name));
        image->setGeometry(PixelRect(i.left, i.top, i.width, i.height));
        image->setPixmap(StretchedPicture(QLatin1String(i.svg), image->size()));
    }

    // The label is a child of the window, which deletes it, so the captured this does not go away
    // before the label that uses it.
    Place(new LinkLabel([this] { ProjectName_Click(); }, this),
          {"ProjectName", 0, 4005, 825, 195, 8.25, false, Qt::AlignHCenter}, QString());
    Place(new LinkLabel([this] { MyEmail_Click(); }, this), {"MyEmail", 0, 4500, 1815, 240, 8.25, false, Qt::AlignLeft},
          BuildSettings::MailAddress);

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("Command1"));
    ok->setGeometry(PixelRect(1770, 4770, 1140, 375));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QWidget::close);

    // Has to come after the labels are made, since Form_Load() looks up MainLabel and ProjectName
    // among the window's children.
    Form_Load();
}

void AboutForm::Form_Load()
{
    const QString& name = BuildSettings::ProgramName;
    setWindowTitle(QStringLiteral("About ") + name);
    findChild<QLabel*>(QStringLiteral("MainLabel"))->setText(name);
    auto* projectName = findChild<QLabel*>(QStringLiteral("ProjectName"));
    projectName->setText(name);
    // Place() chose the font for an empty text, so it is fitted again now that the name is known;
    // the control is only 825 twips wide.
    projectName->setFont(FittingFont(projectName->font(), name, projectName->width()));
}

void AboutForm::ProjectName_Click()
{
    const QString link = WebPageLink(BuildSettings::WebPage);
    if (!link.isEmpty())
        prompts().openUrl(link);
}

void AboutForm::MyEmail_Click()
{
    const QString link = MailLink(BuildSettings::MailAddress, BuildSettings::ProgramName);
    if (!link.isEmpty())
        prompts().openUrl(link);
}

void ShowAboutForm()
{
    ShowForInput(AboutForm::Instance());
}

QString WebPageLink(const QString& address)
{
    // Strict mode makes an address with characters a URL may not hold invalid instead of repairing
    // it; only blanks around it are forgiven, by trimmed(). A bare host name has no scheme and so
    // yields an empty string, as does a file address. QUrl keeps the scheme in lower case, so one
    // typed in capitals passes too.
    const QUrl url(address.trimmed(), QUrl::StrictMode);
    const bool web = url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https");
    return url.isValid() && web && !url.host().isEmpty() ? url.toString(QUrl::FullyEncoded) : QString();
}

QString MailLink(const QString& address, const QString& subject)
{
    // The address becomes the path of a mailto URL, so characters that would begin another part of
    // it or an escape (?, #, %) are refused, together with &, /, :, spaces and control characters.
    // Exactly one @ is needed, neither first nor last: "a@b" passes, "@b", "a@" and "a@b@c" do
    // not.
    const bool plain = address.count(u'@') == 1 && !address.startsWith(u'@') && !address.endsWith(u'@')
                       && std::none_of(address.begin(), address.end(), [](QChar c) {
                              return c.isSpace() || c.category() == QChar::Other_Control || c == u'?' || c == u'&'
                                     || c == u'#' || c == u'%' || c == u'/' || c == u':';
                          });
    if (!plain)
        return QString();
    QUrl url;
    url.setScheme(QStringLiteral("mailto"));
    // Decoded mode takes the address literally instead of reading it as text that is already
    // percent-encoded.
    url.setPath(address, QUrl::DecodedMode);
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("subject"), subject);
    url.setQuery(query);
    // Full encoding leaves no raw spaces in the link: the subject "My Tool" is written as
    // My%20Tool.
    return url.toString(QUrl::FullyEncoded);
}
