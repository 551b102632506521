/*
 * Holds the program's options as globals and loads them from the settings store. LoadOptions reads
 * sizes and the colour through helpers that fall back to a default when the stored text is missing
 * or unusable. RestoreDefaultOptions resets only the globals for drawing and the script path,
 * without writing to the store. UsableSize sets the limits that a loaded size must meet.
 */
#include "model/OptionsData.h"

#include "model/HelpingFunctions.h"
#include "platform/SettingsStore.h"

#include <QLocale>

QString ReposConnStr;
QString ReposUser;
QString ReposPassword;
QString CurrentUser;

// Sizes are in twips, 1440 to the inch, so a width of 1050 is about 0.73 inch. These starting
// values are repeated in LoadOptions and RestoreDefaultOptions; a changed default must be changed
// in all three places.
double ActivityHeight = 450;
double ActivityWidth = 1050;
double RecordSetHeight = 450;
double RecordSetWidth = 1050;
double CommentHeight = 750;
double CommentWidth = 1500;
double LogHeight = 450;
double LogWidth = 1050;

double ZoomWDist = 1050;
double ZoomHDist = 150;
double ZoomNodeWidth = 1050;
double ZoomNodeHeight = 225;
double ZoomBigDist = 3450;
double ZoomBigHeight = 450;

qint32 SelectedNodeColor = 0xFF8000;
QString SQLScriptPath;

QString DefaultSQLPath;

namespace {

QString scriptInProgramFolder() { return ProgramFolder() + QStringLiteral("/VELKORII.sql"); }

// Sizes were written in the user's locale; accept that and the plain C form.
// Anything else keeps the default, so a damaged store never stops start-up
// nor makes nodes nobody can see.
double readSize(const QString& section, const QString& key, double defaultValue,
                SizeKind kind = SizeKind::NodeSize)
{
    const QString text = SettingsStore::GetSetting(section, key).trimmed();
    if (text.isEmpty())
        return defaultValue;
    bool ok = false;
    // The system locale is tried first: where the comma is the decimal sign, "1050,5" gives
    // 1050.5. The C form is tried only if that fails.
    double v = QLocale::system().toDouble(text, &ok);
    if (!ok)
        v = QLocale::c().toDouble(text, &ok);
    // A stored "0" gives the default for a node size but stays 0 for a distance.
    return ok && UsableSize(v, kind) ? v : defaultValue;
}

qint32 readColor(const QString& section, const QString& key, qint32 defaultValue)
{
    const QString text = SettingsStore::GetSetting(section, key).trimmed();
    bool ok = false;
    // Parsed in 64 bits, so that both the signed and the unsigned spelling of a 32-bit value fit:
    // "-1" and "4294967295" both end as -1. Empty text, or hexadecimal such as "0xFF8000", fails
    // the decimal parse and gives the default.
    const qlonglong v = text.toLongLong(&ok);
    if (!ok || v < std::numeric_limits<qint32>::min() || v > std::numeric_limits<quint32>::max())
        return defaultValue;
    return qint32(quint32(v));
}

} // namespace

void LoadOptions()
{
    HelpFilePath = ProgramFolder() + QStringLiteral("/VELKORII.html");
    DefaultSQLPath = scriptInProgramFolder();

    ReposConnStr = SettingsStore::GetSetting(QStringLiteral("DB"), QStringLiteral("ReposConnString"));
    ReposUser = SettingsStore::GetSetting(QStringLiteral("DB"), QStringLiteral("ReposLogin"));
    ReposPassword = StoredPasswordToClear(SettingsStore::GetSetting(QStringLiteral("DB"), QStringLiteral("ReposPasw")));
    CurrentUser = SettingsStore::GetSetting(QStringLiteral("DB"), QStringLiteral("User"));

    const QString draw = QStringLiteral("Draw");
    ActivityHeight = readSize(draw, QStringLiteral("ActH"), 450);
    ActivityWidth = readSize(draw, QStringLiteral("ActW"), 1050);
    RecordSetHeight = readSize(draw, QStringLiteral("RecH"), 450);
    RecordSetWidth = readSize(draw, QStringLiteral("RecW"), 1050);
    CommentHeight = readSize(draw, QStringLiteral("ComH"), 750);
    CommentWidth = readSize(draw, QStringLiteral("ComW"), 1500);
    LogHeight = readSize(draw, QStringLiteral("LogH"), 450);
    LogWidth = readSize(draw, QStringLiteral("LogW"), 1050);

    const QString zoom = QStringLiteral("Zoom");
    ZoomWDist = readSize(zoom, QStringLiteral("WDist"), 1050, SizeKind::Distance);
    ZoomHDist = readSize(zoom, QStringLiteral("HDist"), 150, SizeKind::Distance);
    ZoomNodeWidth = readSize(zoom, QStringLiteral("Width"), 1050);
    ZoomNodeHeight = readSize(zoom, QStringLiteral("Height"), 225);
    ZoomBigDist = readSize(zoom, QStringLiteral("BigDist"), 3450, SizeKind::Distance);
    ZoomBigHeight = readSize(zoom, QStringLiteral("BigHeight"), 450);

    SelectedNodeColor = readColor(QStringLiteral("General"), QStringLiteral("SelColor"), 0xFF8000);
    // The script in the program folder is handed over as the default for a path that is not
    // stored.
    SQLScriptPath = SettingsStore::GetSetting(QStringLiteral("General"), QStringLiteral("SQLPath"), scriptInProgramFolder());
}

// The repository connection, its login and the current user keep their values.
void RestoreDefaultOptions()
{
    ActivityHeight = 450;
    ActivityWidth = 1050;
    RecordSetHeight = 450;
    RecordSetWidth = 1050;
    CommentHeight = 750;
    CommentWidth = 1500;
    LogHeight = 450;
    LogWidth = 1050;
    ZoomWDist = 1050;
    ZoomHDist = 150;
    ZoomNodeWidth = 1050;
    ZoomNodeHeight = 225;
    ZoomBigDist = 3450;
    ZoomBigHeight = 450;
    SelectedNodeColor = 0xFF8000;
    SQLScriptPath = scriptInProgramFolder();
}

// The C locale makes the text independent of the user's settings: 1050.5 is written as "1050.5"
// everywhere. Fifteen digits keep sizes in this range out of exponent form.
QString SizeToSettingText(double twips) { return QLocale::c().toString(twips, 'g', 15); }

// The maximum itself is still usable.
bool UsableSize(double twips, SizeKind kind)
{
    // NaN fails every comparison, infinities the upper bound.
    const bool aboveFloor = kind == SizeKind::NodeSize ? twips > 0 : twips >= 0;
    return aboveFloor && twips <= MaximumSizeTwips;
}
