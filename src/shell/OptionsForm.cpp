/*
 * Lets the user edit the node sizes and distances of the two kinds of drawing window, the colour
 * of selected nodes and the path of the SQL file. One table ties each size box to its setting, its
 * program variable and its axis, and the same table builds the boxes, fills them and reads them
 * back. Variables and settings hold twips, the boxes show pixels, and the conversion happens on
 * the way in and out. FillControls copies the variables into the controls; APPLY checks all sizes,
 * saves the settings and then changes the variables, and OK is APPLY followed by closing. Controls
 * are found again by object name, so they must be built before the tab order is set or the boxes
 * are filled.
 */
#include "shell/OptionsForm.h"

#include "model/OptionsData.h"
#include "platform/DesignFont.h"
#include "platform/Prompts.h"
#include "platform/SettingsStore.h"
#include "platform/Twips.h"
#include "platform/TwipsGeometry.h"
#include "platform/WindowHelpers.h"
#include "platform/WindowsColors.h"
#include "shell/ToolIcons.h"

#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>

using TwipsGeometry::PixelRect;

namespace {

// The axes are kept apart because a pixel need not be as many twips wide as it is high; heights
// convert by Vertical, widths by Horizontal.
enum class Axis { Horizontal, Vertical };

double TwipsPerPixel(Axis axis) { return axis == Axis::Horizontal ? Twips::TX() : Twips::TY(); }

// One size box: where it sits, the setting it edits and the axis that
// converts it. In the order APPLY writes them.
struct SizeBoxDesign {
    // The object names of the box and its spinner; FillControls, butAplly_Click and setTabOrder
    // find the box by the first.
    const char* box;
    const char* spinner;
    // Position in twips, as are all the layout numbers in this form; PixelRect turns them into
    // pixels.
    double left;
    double top;
    const char* section;
    const char* key;
    // The program variable behind the box, in twips. It is read when the form is filled and
    // written only by a successful APPLY.
    double* value;
    Axis axis;
    // Tells UsableSize which rule to judge the number by, as a node size and a distance are
    // checked as different kinds.
    SizeKind kind;
    const char* name; // in the refusal message
};

// A new row is built, filled, checked and saved without further code, but its label needs an entry
// in kLabels and its name a place in setTabOrder. The spinner numbers do not always follow the box
// numbers: Text6 goes with UpDown7 and Text7 with UpDown6.
const SizeBoxDesign kSizeBoxes[] = {
    {"Text1", "UpDown1", 6480, 765, "Zoom", "BigHeight", &ZoomBigHeight, Axis::Vertical, SizeKind::NodeSize,
     "Activity-RecordSet Function-Constant Height"},
    {"Text2", "UpDown2", 6480, 1215, "Zoom", "Height", &ZoomNodeHeight, Axis::Vertical, SizeKind::NodeSize,
     "Attribute-Parameter Height"},
    {"Text3", "UpDown3", 6480, 1665, "Zoom", "Width", &ZoomNodeWidth, Axis::Horizontal, SizeKind::NodeSize,
     "Nodes Width"},
    {"Text4", "UpDown4", 6480, 2565, "Zoom", "BigDist", &ZoomBigDist, Axis::Horizontal, SizeKind::Distance,
     "Zoomed Activity-Entities Distance"},
    {"Text5", "UpDown5", 6480, 3015, "Zoom", "WDist", &ZoomWDist, Axis::Horizontal, SizeKind::Distance,
     "Activity-SubNodes Distance"},
    {"Text6", "UpDown7", 6480, 3465, "Zoom", "HDist", &ZoomHDist, Axis::Vertical, SizeKind::Distance,
     "Nodes Vertical Distance"},
    {"Text7", "UpDown6", 1800, 315, "Draw", "ActH", &ActivityHeight, Axis::Vertical, SizeKind::NodeSize,
     "Activity Height"},
    {"Text8", "UpDown8", 1800, 765, "Draw", "ActW", &ActivityWidth, Axis::Horizontal, SizeKind::NodeSize,
     "Activity Width"},
    {"Text9", "UpDown9", 1800, 1215, "Draw", "RecH", &RecordSetHeight, Axis::Vertical, SizeKind::NodeSize,
     "RecordSet Height"},
    {"Text10", "UpDown10", 1800, 1665, "Draw", "RecW", &RecordSetWidth, Axis::Horizontal, SizeKind::NodeSize,
     "RecordSet Width"},
    {"Text11", "UpDown11", 1800, 2115, "Draw", "ComH", &CommentHeight, Axis::Vertical, SizeKind::NodeSize,
     "Comment Heigth"},
    {"Text12", "UpDown12", 1800, 2565, "Draw", "ComW", &CommentWidth, Axis::Horizontal, SizeKind::NodeSize,
     "Comment Width"},
    {"Text13", "UpDown13", 1800, 3015, "Draw", "LogH", &LogHeight, Axis::Vertical, SizeKind::NodeSize, "Log Heigth"},
    {"Text14", "UpDown14", 1800, 3465, "Draw", "LogW", &LogWidth, Axis::Horizontal, SizeKind::NodeSize, "Log Width"},
};

constexpr double kBoxWidth = 675;
constexpr double kBoxHeight = 420;
constexpr double kSpinnerWidth = 240;
constexpr double kLabelHeight = 285;
constexpr double kLabelGap = 45; // between a right-aligned label and its box

// A label: its text from left to right at top, aligned as its design says.
// The labels of the size boxes are right-aligned and end just left of their
// box; headings and the general section's labels are left-aligned and end
// where the next control begins.
struct LabelDesign {
    const char* text;
    double left;
    double top;
    // The right edge, not a width; LabelRect subtracts left from it.
    double right;
    Qt::Alignment alignment;
};

// The controls are laid out to fill this width exactly: the last spinner column ends at 6480 + 675
// + 240 = 7395, and the SQL file button at 6975 + 420 = 7395. Widening either one means widening
// the form.
constexpr double kClientWidth = 7395;
constexpr double kClientHeight = 5490;
constexpr double kColumnDivider = 2745;
constexpr double kGeneralDivider = 3975;
constexpr double kButtonsDivider = 5040;

// The right edges of the labels for the two columns of boxes, 1755 and 6435 twips. The 1800 and
// 6480 repeat the left values in kSizeBoxes and have to move with them.
constexpr double kLeftBoxes = 1800 - kLabelGap;
constexpr double kRightBoxes = 6480 - kLabelGap;

// A size box's label sits 75 twips below the top of its box, which centres the lower label on it:
// the box at 315 has its label at 390, the one at 1215 at 1290. Moving a box means moving its
// label by the same amount.
const LabelDesign kLabels[] = {
    {"Activity Height:", 0, 390, kLeftBoxes, Qt::AlignRight},
    {"Activity Width:", 0, 840, kLeftBoxes, Qt::AlignRight},
    {"RecordSet Height:", 0, 1290, kLeftBoxes, Qt::AlignRight},
    {"RecordSet Width:", 0, 1740, kLeftBoxes, Qt::AlignRight},
    {"Comment Heigth:", 0, 2190, kLeftBoxes, Qt::AlignRight},
    {"Comment Width:", 0, 2640, kLeftBoxes, Qt::AlignRight},
    {"Log Heigth:", 0, 3090, kLeftBoxes, Qt::AlignRight},
    {"Log Width:", 0, 3540, kLeftBoxes, Qt::AlignRight},
    // Text1's label is three pieces: two lines, and "Height:" beside the box.
    {"Activity-RecordSet", 3780, 720, 5670 - kLabelGap, Qt::AlignRight},
    {"Function-Constant", 3915, 990, 5670 - kLabelGap, Qt::AlignRight},
    {"Height:", 5670, 855, kRightBoxes, Qt::AlignRight},
    {"Attribute-Parameter Height:", 2790, 1290, kRightBoxes, Qt::AlignRight},
    {"Nodes Width:", 5130, 1740, kRightBoxes, Qt::AlignRight},
    {"Zoomed Activity-Entities Distance:", 2835, 2640, kRightBoxes, Qt::AlignRight},
    {"Activity-SubNodes Distance:", 2835, 3090, kRightBoxes, Qt::AlignRight},
    {"Nodes Vertical Distance:", 2835, 3540, kRightBoxes, Qt::AlignRight},
    {"BASIC DESIGN WINDOW", 0, 0, kColumnDivider - kLabelGap, Qt::AlignLeft},
    {"ZOOM WINDOW", 2790, 0, kClientWidth, Qt::AlignLeft},
    {"Nodes Dimensions", 2790, 405, 5670, Qt::AlignLeft},
    {"Distances", 2790, 2205, 5670, Qt::AlignLeft},
    {"GENERAL", 0, 4005, kColumnDivider, Qt::AlignLeft},
    {"Selected Node Applied Color:", 0, 4320, 2925 - kLabelGap, Qt::AlignLeft},
    {"Repository's Creation SQL File:", 0, 4680, 3060 - kLabelGap, Qt::AlignLeft},
};

// These limits hold for the arrows only; a number typed into the box is judged by UsableSize when
// it is applied.
constexpr int kSpinnerMinimum = 0;
constexpr int kSpinnerMaximum = 10000;

QFont CaptionFont() { return DesignFont(QStringLiteral("Comic Sans MS"), 9.75, true); }
QFont BoxFont() { return DesignFont(QStringLiteral("MS Sans Serif"), 9.75); }

// Without group separators a size of 1500 shows as "1500", not as "1,500" or "1.500", which could
// be taken for a fraction.
QLocale UserNumbers()
{
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale;
}

// A size as the box shows it: pixels, with the digits of a single-precision number.
QString PixelText(double twips, Axis axis)
{
    // Seven significant digits without trailing zeros: at 15 twips to the pixel, 675 twips show as
    // "45" and 100 twips as "6.666667".
    return UserNumbers().toString(double(float(twips / TwipsPerPixel(axis))), 'g', 7);
}

// The number a box holds, in the user's format or the plain one; none for
// text that is no finite number.
std::optional<double> BoxNumber(const QString& text)
{
    const QString trimmed = text.trimmed();
    bool ok = false;
    // The user's format goes first, so text valid in both is read the user's way. Where the
    // decimal sign is a comma, "12,5" is read here, while "12.5" fails here and is read by the
    // plain format below.
    double value = UserNumbers().toDouble(trimmed, &ok);
    if (!ok)
        value = QLocale::c().toDouble(trimmed, &ok);
    // The parser can succeed on infinity and not-a-number, which would pass into the size
    // arithmetic, so success alone is not enough. Empty text fails the parse and also gives none.
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// The up-down control beside a size box: each arrow steps the box's number
// by one, within 0 to 10000.
class SizeSpinner final : public QWidget {
public:
    // Keeps a reference to the box it steps, so the box must live as long as the spinner is used;
    // in this form both are children of the dialog.
    SizeSpinner(QLineEdit& buddy, QWidget* parent) : QWidget(parent), m_buddy(buddy)
    {
        // Neither the spinner nor its arrows take the focus, so a click leaves the keyboard where
        // it was and Tab goes from box to box.
        setFocusPolicy(Qt::NoFocus);
        for (const auto& [arrow, step] : {std::pair{Qt::UpArrow, 1}, std::pair{Qt::DownArrow, -1}}) {
            auto* button = new QToolButton(this);
            button->setArrowType(arrow);
            // Holding an arrow down repeats its click, and each repeat is one more step.
            button->setAutoRepeat(true);
            button->setFocusPolicy(Qt::NoFocus);
            button->setObjectName(arrow == Qt::UpArrow ? QStringLiteral("Up") : QStringLiteral("Down"));
            connect(button, &QToolButton::clicked, this, [this, step] { Step(step); });
            (arrow == Qt::UpArrow ? m_up : m_down) = button;
        }
    }

    void Step(int step)
    {
        // Text that is no number counts as 0, so the up arrow then gives 1 and the down arrow 0.
        // Fractions are kept, 12.5 going up to 13.5, and a typed 20000 drops to 10000 on either
        // arrow.
        const double from = BoxNumber(m_buddy.text()).value_or(0);
        const double to = std::clamp(from + step, double(kSpinnerMinimum), double(kSpinnerMaximum));
        m_buddy.setText(UserNumbers().toString(to, 'g', 7));
    }

protected:
    void resizeEvent(QResizeEvent*) override
    {
        const int half = height() / 2;
        m_up->setGeometry(0, 0, width(), half);
        // The lower arrow takes what is left, so an odd height leaves no gap: 29 pixels are split
        // into 14 and 15.
        m_down->setGeometry(0, half, width(), height() - half);
    }

private:
    QLineEdit& m_buddy;
    QToolButton* m_up = nullptr;
    QToolButton* m_down = nullptr;
};

// A box that shows a colour as its background and can take the focus; a
// click asks for another colour. Enter and Esc go on to the dialog.
class ColorBox final : public QWidget {
public:
    // The callback is called without a test, so it must not be empty.
    ColorBox(std::function<void()> clicked, QWidget* parent) : QWidget(parent), m_clicked(std::move(clicked))
    {
        setFocusPolicy(Qt::StrongFocus);
    }

    void SetColor(quint32 color)
    {
        m_color = color;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        // The colour is kept as the Windows value and converted at each paint, so it goes by the
        // palette in force at that moment.
        painter.fillRect(rect(), WindowsColorToQColor(m_color, palette()));
        painter.setPen(palette().color(QPalette::Dark));
        // An outline one pixel wide is drawn one pixel beyond the rectangle's width and height;
        // taking one off keeps the right and bottom edges inside the widget. The focus frame below
        // takes off one more than its inset of two for the same reason.
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
        if (hasFocus()) {
            painter.setPen(QPen(palette().color(QPalette::WindowText), 1, Qt::DotLine));
            painter.drawRect(rect().adjusted(2, 2, -3, -3));
        }
    }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        // As with a button, letting go outside the box calls the click off.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            m_clicked();
    }
    // The dotted frame depends on the focus, so gaining or losing it has to repaint the box.
    void focusInEvent(QFocusEvent*) override { update(); }
    void focusOutEvent(QFocusEvent*) override { update(); }

private:
    std::function<void()> m_clicked;
    quint32 m_color = 0;
};

QRect LabelRect(const LabelDesign& d) { return PixelRect(d.left, d.top, d.right - d.left, kLabelHeight); }

// One size for every label: the largest at which all of them fit.
QFont LabelFont()
{
    // The font found for one label is the starting point for the next, so the label with the least
    // room for its text settles the size of all.
    QFont font = CaptionFont();
    for (const LabelDesign& d : kLabels)
        font = FittingFont(font, QLatin1String(d.text), LabelRect(d).width());
    return font;
}

} // namespace

OptionsForm::OptionsForm() : QDialog(nullptr)
{
    setObjectName(QStringLiteral("OptionsForm"));
    setWindowTitle(QStringLiteral("Options"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setWindowFlag(Qt::MSWindowsFixedSizeDialogHint, true);
    // The form does not block the rest of the program, so other windows can be used while it is
    // open.
    setModal(false);
    setFixedSize(PixelRect(0, 0, kClientWidth, kClientHeight).size());

    // The order matters: setTabOrder and FillControls look the controls up by name, and
    // FillControls also uses m_colorBox and m_txtSQL, so all three builders must have run.
    buildSizeBoxes();
    buildGeneralSection();
    buildButtons();
    setTabOrder();
    FillControls();
}

void OptionsForm::buildSizeBoxes()
{
    for (const SizeBoxDesign& d : kSizeBoxes) {
        auto* box = new QLineEdit(this);
        box->setObjectName(QLatin1String(d.box));
        box->setFont(BoxFont());
        box->setGeometry(PixelRect(d.left, d.top, kBoxWidth, kBoxHeight));
        auto* spinner = new SizeSpinner(*box, this);
        spinner->setObjectName(QLatin1String(d.spinner));
        spinner->setGeometry(PixelRect(d.left + kBoxWidth, d.top, kSpinnerWidth, kBoxHeight));
    }
    // Worked out once before the loop, since finding it already goes through all the labels.
    const QFont labelFont = LabelFont();
    for (const LabelDesign& d : kLabels) {
        auto* label = new QLabel(QString::fromLatin1(d.text), this);
        label->setFont(labelFont);
        label->setAlignment(d.alignment | Qt::AlignVCenter);
        label->setGeometry(LabelRect(d));
    }
}

void OptionsForm::buildGeneralSection()
{
    auto* colorBox = new ColorBox([this] { lblColor_Click(); }, this);
    colorBox->setObjectName(QStringLiteral("lblColor"));
    colorBox->setGeometry(PixelRect(2925, 4320, 690, 285));
    // setColor casts this pointer back to ColorBox, so nothing else may be stored in it.
    m_colorBox = colorBox;

    m_txtSQL = new QLineEdit(this);
    m_txtSQL->setObjectName(QStringLiteral("txtSQL"));
    m_txtSQL->setGeometry(PixelRect(3060, 4680, 3870, 330));

    m_sqlOpen = new QPushButton(this);
    m_sqlOpen->setObjectName(QStringLiteral("SqlOpen"));
    m_sqlOpen->setIcon(ToolIcon(QStringLiteral("Load")));
    m_sqlOpen->setToolTip(QStringLiteral("Choose the creation SQL file"));
    // A push button in a dialog otherwise becomes the one Enter presses while it has the focus;
    // switched off, Enter still means OK here.
    m_sqlOpen->setAutoDefault(false);
    m_sqlOpen->setGeometry(PixelRect(6975, 4680, 420, 330));
    connect(m_sqlOpen, &QPushButton::clicked, this, [this] { SqlOpen_Click(); });
}

void OptionsForm::buildButtons()
{
    const struct {
        const char* name;
        const char* caption;
        double left;
        double width;
        // A plain function pointer is enough, as the lambdas below capture nothing and get the
        // form as their argument.
        void (*click)(OptionsForm&);
    } buttons[] = {
        {"butDefault", "RESTORE TO DEFAULTS", 45, 2580, [](OptionsForm& f) { f.butDefault_Click(); }},
        {"butOK", "OK", 3795, 1140, [](OptionsForm& f) { f.butOK_Click(); }},
        {"butAplly", "APPLY", 5010, 1140, [](OptionsForm& f) { f.butAplly_Click(); }},
        {"butCancel", "CANCEL", 6225, 1140, [](OptionsForm& f) { f.butCancel_Click(); }},
    };
    for (const auto& b : buttons) {
        auto* button = new QPushButton(QString::fromLatin1(b.caption), this);
        button->setObjectName(QLatin1String(b.name));
        button->setFont(CaptionFont());
        button->setGeometry(PixelRect(b.left, 5130, b.width, 330));
        // The function pointer is copied into the connection because the table is local and gone
        // by the time the button is clicked.
        connect(button, &QPushButton::clicked, this, [this, click = b.click] { click(*this); });
    }
    // Enter anywhere but on another button means OK.
    findChild<QPushButton*>(QStringLiteral("butOK"))->setDefault(true);
}

void OptionsForm::setTabOrder()
{
    // Tab goes down the left column first (Text7 to Text14), then down the right one (Text1 to
    // Text6), then through the rest. A name that matches no control breaks the chain at that
    // place, so renaming a control means changing it here too.
    QStringList order;
    for (int n = 7; n <= 14; ++n)
        order << QStringLiteral("Text%1").arg(n);
    for (int n = 1; n <= 6; ++n)
        order << QStringLiteral("Text%1").arg(n);
    order << QStringLiteral("lblColor") << QStringLiteral("butDefault") << QStringLiteral("butOK")
          << QStringLiteral("butAplly") << QStringLiteral("butCancel") << QStringLiteral("txtSQL")
          << QStringLiteral("SqlOpen");
    QWidget* previous = nullptr;
    for (const QString& name : order) {
        QWidget* next = findChild<QWidget*>(name);
        if (previous)
            QWidget::setTabOrder(previous, next);
        previous = next;
    }
}

// Shows the variables in force, not the stored settings, and overwrites whatever was typed but not
// applied.
void OptionsForm::FillControls()
{
    for (const SizeBoxDesign& d : kSizeBoxes)
        findChild<QLineEdit*>(QLatin1String(d.box))->setText(PixelText(*d.value, d.axis));
    // The variable is signed and the form's copy unsigned. The cast keeps the bits, so a colour
    // with its top bit set, negative in the variable, comes back unchanged when APPLY casts it the
    // other way.
    setColor(quint32(SelectedNodeColor));
    m_txtSQL->setText(SQLScriptPath);
}

void OptionsForm::setColor(quint32 color)
{
    // Changes only the form's copy and the box that shows it; the program's colour waits for
    // APPLY.
    m_color = color;
    static_cast<ColorBox*>(m_colorBox)->SetColor(color);
}

// True when everything was applied; false after the first box refused, which butOK_Click uses to
// keep the form open.
bool OptionsForm::butAplly_Click()
{
    // Every box is read before anything is written, so a refusal writes nothing.
    std::vector<double> sizes;
    for (const SizeBoxDesign& d : kSizeBoxes) {
        QLineEdit* box = findChild<QLineEdit*>(QLatin1String(d.box));
        const std::optional<double> pixels = BoxNumber(box->text());
        // The check is made on twips, after conversion: at 15 twips to the pixel, "45" is judged
        // as 675. Text that is no number is refused before UsableSize is asked.
        if (!pixels || !UsableSize(*pixels * TwipsPerPixel(d.axis), d.kind)) {
            prompts().message(QStringLiteral("%1 must be a number of pixels.\r\nNothing was applied.")
                                  .arg(QLatin1String(d.name)),
                              QStringLiteral("Options"), MsgIcon::Exclamation);
            // The keyboard returns to the refused box, so the user can correct it at once.
            GiveKeyboardBack(*box);
            return false;
        }
        sizes.push_back(*pixels * TwipsPerPixel(d.axis));
    }

    // By now sizes holds one entry for each table row in the same order, which lets one index
    // serve both here and in the loop that sets the variables. The settings receive twips, not the
    // pixels shown.
    for (std::size_t i = 0; i < sizes.size(); ++i)
        SettingsStore::SaveSetting(QLatin1String(kSizeBoxes[i].section), QLatin1String(kSizeBoxes[i].key),
                                   SizeToSettingText(sizes[i]));
    const QString path = m_txtSQL->text();
    SettingsStore::SaveSetting(QStringLiteral("General"), QStringLiteral("SelColor"), QString::number(m_color));
    SettingsStore::SaveSetting(QStringLiteral("General"), QStringLiteral("SQLPath"), path);

    // The variables change only after all settings have been handed over, so an exception while
    // saving would leave the running program with its earlier values.
    for (std::size_t i = 0; i < sizes.size(); ++i)
        *kSizeBoxes[i].value = sizes[i];
    SelectedNodeColor = qint32(m_color);
    SQLScriptPath = path;
    return true;
}

void OptionsForm::butOK_Click()
{
    if (butAplly_Click())
        close();
}

// Drops what was not applied; it does not take back an earlier APPLY.
void OptionsForm::butCancel_Click() { close(); }

void OptionsForm::butDefault_Click()
{
    // The defaults must be restored before FillControls, which reads the variables. CANCEL
    // afterwards only closes the form and does not bring the earlier values back.
    RestoreDefaultOptions();
    FillControls();
    prompts().message(QStringLiteral("All Options Restored To Default Values"), QStringLiteral("Restored Options"),
                      MsgIcon::Information);
}

void OptionsForm::lblColor_Click()
{
    // The dialog works on a copy, so m_color and the box change only when a colour was really
    // chosen.
    quint32 color = m_color;
    if (prompts().chooseColor(color))
        setColor(color);
}

void OptionsForm::SqlOpen_Click()
{
    const QString chosen = prompts().openFile(QString(), m_txtSQL->text(), QStringLiteral("SQL Files (*.sql)"));
    // An empty answer means no file was chosen, and the path already in the box stays.
    if (!chosen.isEmpty())
        m_txtSQL->setText(chosen);
}

void OptionsForm::paintEvent(QPaintEvent* event)
{
    QDialog::paintEvent(event);
    // The three dividing lines, etched.
    QPainter painter(this);
    // A dark line with a light one a pixel beside it looks like a groove. The offset goes across
    // the line: {1, 0} for the upright one, {0, 1} for the level ones.
    const auto etched = [&](QPoint from, QPoint to, QPoint shadowOffset) {
        painter.setPen(palette().color(QPalette::Mid));
        painter.drawLine(from, to);
        painter.setPen(palette().color(QPalette::Light));
        painter.drawLine(from + shadowOffset, to + shadowOffset);
    };
    const QRect client = rect();
    const int x = PixelRect(kColumnDivider, 0, 0, 0).left();
    const int general = PixelRect(0, kGeneralDivider, 0, 0).top();
    const int buttons = PixelRect(0, kButtonsDivider, 0, 0).top();
    // The upright line stops at the general section, which runs across the full width below both
    // columns.
    etched({x, 0}, {x, general}, {1, 0});
    etched({0, general}, {client.right(), general}, {0, 1});
    etched({0, buttons}, {client.right(), buttons}, {0, 1});
}

// Needed together with reject() below: QDialog's own handler calls reject(), which here calls
// close() again, and the close would be refused because the window is still visible. Accepting
// directly breaks that circle.
void OptionsForm::closeEvent(QCloseEvent* event) { event->accept(); }

// Esc arrives here; sending it through close() makes it end the form the same way as CANCEL and
// the title bar's button.
void OptionsForm::reject() { close(); }

void ShowOptionsForm()
{
    ShowForInput(OptionsForm::Instance());
}
