/*
 * Names a text file after the canvas's caption, writes the scenario into it and ends in one
 * message box, with both ways of failing sharing a single reason text.
 */
#include "metrics/ExportScenarioText.h"

#include "canvas/DrawForm.h"
#include "metrics/TextExport.h"
#include "model/CatalogNames.h"
#include "platform/OutputFiles.h"
#include "platform/Prompts.h"

void ExportScenarioText(DrawForm& form)
{
    const QString caption = form.Caption();
    const QString fileName = SafeFileName(caption);
    QString reason;
    // An empty name means the caption was refused, so no path is built and the scenario is not
    // rendered.
    if (fileName.isEmpty()) {
        reason = QStringLiteral("The name \"") + caption + QStringLiteral("\" cannot be used as a file name.");
    } else {
        const QString path = OutputFolder() + u'/' + fileName + QStringLiteral(".txt");
        if (WriteCrLfTextFile(path, ScenarioExportText(form, ActTypeNames), &reason)) {
            prompts().message(path + QStringLiteral(" Created"), QString(), MsgIcon::None, MsgButtons::OK);
            return;
        }
    }
    // Reached only on failure, since success has returned above.
    prompts().message(QStringLiteral("Could Not Write To The File!\r\n") + reason, QString(), MsgIcon::Critical,
                      MsgButtons::OK);
}
