#pragma once

#include "CatalogNamesReset.h"
#include "ScriptedPrompts.h"
#include "TestRepository.h"

#include <QStringList>

#include <string>

// One line a text, for readable failure messages.
inline std::string Lines(const QStringList& texts) { return texts.join(u'\n').toStdString(); }

// A created repository, made the program's repository, holding this catalog
// (indexes as the names load):
//   data types      0 VARCHAR, 1 NUMBER, 2 DATE, 3 [DEFINED BY SOURCE], 4 BOOLEAN
//   function types  0 Upper    in In1 VARCHAR; out Out1 VARCHAR
//                   1 [EMPTY]  no members
//                   2 DateAdd  in D DATE, N NUMBER; out R DATE
//   activity types  0 Filter   params P1 NUMBER, P2 [DEFINED BY SOURCE];
//                              outputs P1 NUMBER, O1 VARCHAR;
//                              functions F1 Upper, F2 DateAdd
//                   1 Join     no members, null LDL
// and one stored activity of type Filter with a function of type DateAdd.
// So Upper, DateAdd, Filter and every data type but BOOLEAN are named by
// other rows. The catalog names are emptied before and after each test.
class CatalogRepositoryTest : public RepositoryTest {
protected:
    void SetUp() override;
    void TearDown() override;

    ReposConnection connect() { return repository().connect(); }
    void seedCatalog();
    void loadAllNames();

    // Every row of the six catalog tables as "Table: value|value", in stored order.
    QStringList catalogRows();
    // Stores a function-type input of a data type the catalog does not hold.
    void storeInputOfMissingDataType(const QString& functionType, const QString& input, const QString& dataType);
    // Makes the program's repository one that cannot be reached.
    void makeRepositoryUnreachable();

    ScriptedPrompts scripted;
};


// Catalog rows with these rows added, each after the last row of its table.
QStringList WithRows(QStringList rows, const QStringList& added);
