#include "model/OptionsData.h"
#include "platform/SettingsStore.h"

#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

// The help ships next to the program, where the Help menu looks for it, and
// tells about every tool and every item of the vertical menu.
TEST(HelpFile, LiesInTheProgramFolderAndNamesEveryToolAndMenuItem)
{
    LoadOptions();
    EXPECT_EQ(HelpFilePath, ProgramFolder() + "/VELKORII.html");
    QFile file(HelpFilePath);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << HelpFilePath.toStdString();
    const QString html = QString::fromUtf8(file.readAll());
    EXPECT_TRUE(html.contains("<title>VELKOR II Help</title>"));

    const char* named[] = {
        // tool-bar buttons, by their tooltips
        "Open New Scenario", "Load Scenario", "Save Scenario", "Print Current View", "Undo Delete Node",
        "Arrow", "Move", "Resize", "Crop",
        "RecordSet", "Activity", "Comment", "Log", "Function", "Constant", "Attribute", "Parameter",
        "Provider Relationships", "Description", "Regulator", "PartOf",
        // the vertical menu
        "General", "Drawing", "Metrics",
        "Nodes", "Edges", "Login", "Options", "Activity Zoom", "Zoom In", "Zoom Out",
        "Consistency", "Create LDL",
        // the menus
        "New Scenario", "Delete Scenario", "Show Data Types", "Show Function Types", "Show Activity Types",
        "Help In VELKOR II", "About VELKOR II",
    };
    for (const char* name : named)
        EXPECT_TRUE(html.contains(QRegularExpression("\\b" + QRegularExpression::escape(name) + "\\b")))
            << name << " is not described";
}
