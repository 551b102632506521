#pragma once

#include "ldl/LDLForm.h"
#include "ldl/LDLVariables.h"

#include <QComboBox>
#include <QStringList>

// The answers a user gives the LDL wizard every time: outputs for the
// template's outputs, the function of the name, the constant 10 of type
// INTEGER for a parameter and for each variable named in constants. "Create
// Activity" is pressed creates times, then OK.
inline void AnswerAsBefore(LDLForm& wizard, const QString& function, const QStringList& constants = {},
                           int creates = 1)
{
    using W = WizardControl;
    wizard.Click(W::cmdParseLDL);
    for (;;) {
        const QString name = wizard.Wizard().CurrentVariable()->VariableName;
        if (name.startsWith(QLatin1String("Output")) && !constants.contains(name)) {
            wizard.Click(W::optOutput);
        } else if (name == QLatin1String("f")) {
            wizard.Click(W::optFunction);
            wizard.SetText(W::txtFunctionName, function);
        } else {
            wizard.Click(W::optParam);
            wizard.Click(W::optValueConstant);
            wizard.SetText(W::txtConst, QStringLiteral("10"));
            auto& types = static_cast<QComboBox&>(wizard.ControlWidget(W::listDataTypes));
            wizard.Choose(W::listDataTypes, types.findText(QStringLiteral("INTEGER")));
        }
        if (!wizard.Wizard().Control(W::cmdNext).Enabled)
            break;
        wizard.Click(W::cmdNext);
    }
    wizard.Click(W::cmdGenerateLDL);
    for (int create = 0; create < creates; ++create)
        wizard.Click(W::cmdCreateAct);
    wizard.Click(W::cmdOK);
}
