/*
 * Checks how a canvas is saved to the repository and how it is printed. The adapter
 * DrawFormScenario shows the window to the storage code as nodes and edges and passes caption and
 * id back; the save command uses a stored id to decide between saving at once and opening the
 * scenario dialog. Results are read back with SQL, so the checks see rows and not the canvas. The
 * printing tests answer the print dialog with a printer that writes a PDF file and then inspect
 * that file.
 */
#include "repositorywindows/ScenarioWindows.h"
#include "CanvasFixture.h"
#include "ShellShots.h"
#include "canvas/DrawFormScenario.h"
#include "canvas/SelectedLabelsCollection.h"
#include "model/NodeRecords.h"
#include "model/OptionsData.h"
#include "repository/ReposConnection.h"
#include "repository/ScenarioLoadSave.h"
#include "repositorywindows/ViewScenarios.h"
#include "zoomview/ZoomForm.h"

#include <QFile>
#include <QImage>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>

namespace {

class ScenarioCommands : public CanvasFixture {
protected:
    void SetUp() override
    {
        CanvasFixture::SetUp();
        // CurrentUser is a global, set once the base fixture is up and cleared before that fixture
        // goes down, so the name does not carry over into other tests.
        CurrentUser = QStringLiteral("designer");
    }
    void TearDown() override
    {
        CurrentUser.clear();
        CanvasFixture::TearDown();
    }

    // Takes the first column of the first row unchecked, so the query must yield a row. COUNT(*)
    // does even on an empty table; a plain SELECT needs a matching record.
    int Rows(const QString& sql) const { return repository->connect().query(sql).front().integer(0); }
    int StoredNodes() const { return Rows(QStringLiteral("SELECT COUNT(*) FROM ScenarioNodes")); }

    // RS1 described by Comment1, and LOG1, stored as the scenario "Scenario1".
    void SaveFirst()
    {
        // The lefts 0-based on the canvas differ, so the nodes stand apart. One edge runs from the
        // comment to the recordset; LOG1 has none, so it is stored as a node alone.
        rs1 = AddNode(*form, "RS1", TMark::Recordset);
        comment = AddNode(*form, "Comment1", TMark::Comment, 3000);
        log = AddNode(*form, "LOG1", TMark::Log, 6000);
        form->Lines().addFullLine(comment->Index(), 3, rs1->Index(), 2, EdgeTypeDescription, AngleStraight);
        // Saving ends with a message, which needs an answer ready.
        prompts.answer(MsgResult::OK);
        DrawFormScenario scenario(*form);
        // A fatal check leaves this helper but not the test that called it.
        ASSERT_TRUE(SaveScenario(scenario, false));
        ASSERT_NE(form->ScenarioID, 0);
        // Forgets the message of this first save, so a test counts its own prompts from zero.
        prompts.clear();
    }

    // Null until SaveFirst has run. Being shared, they keep a node usable in the test after it has
    // left the canvas.
    std::shared_ptr<LabelsD> rs1, comment, log;
};

TEST_F(ScenarioCommands, TheStorageSeesTheCanvasThroughItsAdapter)
{
    auto a1 = AddNode(*form, "A1", TMark::Activity, 300, 600);
    auto note = AddNode(*form, "Comment1", TMark::Comment, 3000);
    form->Lines().addFullLine(note->Index(), 3, a1->Index(), 2, EdgeTypeDescription, AngleNone);
    form->ScenarioID = 7;
    DrawFormScenario scenario(*form);

    EXPECT_EQ(scenario.Caption(), "Scenario1");
    EXPECT_EQ(scenario.ScenarioID(), 7);
    const std::vector<ScenarioNode> nodes = scenario.Nodes();
    ASSERT_EQ(nodes.size(), 2u);
    EXPECT_EQ(nodes[0].NodeType, TMark::Activity);
    EXPECT_EQ(nodes[0].Caption, "A1");
    // Left and top are the values given to AddNode; 1050 by 450 is the default activity size in
    // twips.
    EXPECT_EQ((std::vector<double>{nodes[0].Left, nodes[0].Top, nodes[0].Width, nodes[0].Height}),
              (std::vector<double>{300, 600, 1050, 450}));
    EXPECT_EQ(nodes[0].Properties, a1->Properties()) << "the window's own record";
    EXPECT_EQ(nodes[1].Caption, "Comment1");
    const std::vector<ScenarioEdge> edges = scenario.Edges();
    ASSERT_EQ(edges.size(), 1u);
    // The canvas joins nodes by index, while the stored edge names its ends by caption, so the
    // adapter has to look both up.
    EXPECT_EQ(edges[0].FromLabel, "Comment1");
    EXPECT_EQ(edges[0].FromGrabbingPoint, 3);
    EXPECT_EQ(edges[0].ToLabel, "A1");
    EXPECT_EQ(edges[0].ToGrabbingPoint, 2);
    EXPECT_EQ(edges[0].EdgeType, EdgeTypeDescription);
    EXPECT_EQ(edges[0].Angle, AngleNone);
    // Addresses are compared: the storage works on the window's own list of deleted nodes and not
    // on a copy, so emptying it after a save also empties the window's.
    EXPECT_EQ(&scenario.DeletedNodes(), &form->DeletedNodes());

    scenario.SetCaption(QStringLiteral("Renamed"));
    scenario.SetScenarioID(9);
    EXPECT_EQ(form->Caption(), "Renamed");
    EXPECT_EQ(form->ScenarioID, 9);
}

TEST_F(ScenarioCommands, SavingAScenarioNeverStoredIsLeftToTheScenarioDialog)
{
    AddNode(*form, "Comment1", TMark::Comment);
    // The id is still 0, which marks a scenario without a stored record. The command then writes
    // nothing itself and opens the dialog in save mode.
    SaveActiveScenario();
    EXPECT_TRUE(prompts.calls().empty());
    EXPECT_EQ(Rows(QStringLiteral("SELECT COUNT(*) FROM Scenarios")), 0);
    EXPECT_EQ(form->ScenarioID, 0);
    ViewScenarios* dialog = ViewScenarios::Loaded();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->mode(), ViewScenarios::Mode::Save);
    // The main window is disabled while the dialog is open and has to be enabled again when it
    // closes.
    EXPECT_FALSE(main->isEnabled());
    dialog->close();
    EXPECT_TRUE(main->isEnabled());
}

TEST_F(ScenarioCommands, AStoredScenarioIsSavedAtOnceAndTheRowsOfDeletedNodesGo)
{
    SaveFirst();
    ASSERT_EQ(StoredNodes(), 3);
    // Noted before the deletion, to look for the same id first in the list of deleted nodes and
    // later in the table.
    const int commentId = RecordOf<CommentProperties>(*comment)->NodeID;
    const int scenarioId = form->ScenarioID;

    form->SelectedLabels().Add(comment->Index());
    DeleteSelectedNodes(*form, 0);
    // Deleting on the canvas notes the node's id together with its kind; the save uses such
    // entries to remove the rows, then empties the list.
    ASSERT_EQ(Entries(form->DeletedNodes()), (std::vector<std::pair<int, int>>{{commentId, DeletedKindComment}}));

    // Switched on by hand, so that the save has something to switch off.
    main->MenuBarButton(QStringLiteral("Undo"))->setEnabled(true);
    prompts.answer(MsgResult::OK);
    SaveActiveScenario();
    ASSERT_EQ(prompts.calls().size(), 1u) << "no dialog, no question";
    EXPECT_FALSE(main->MenuBarButton(QStringLiteral("Undo"))->isEnabled()) << "nothing is left to undo";
    EXPECT_EQ(prompts.last().text, "Saved");
    EXPECT_EQ(prompts.last().title, "Scenario1");
    EXPECT_EQ(form->ScenarioID, scenarioId);
    EXPECT_EQ(form->DeletedNodes().Count(), 0);
    EXPECT_EQ(StoredNodes(), 2);
    EXPECT_EQ(Rows(QStringLiteral("SELECT COUNT(*) FROM ScenarioNodes WHERE Node_ID=%1").arg(commentId)), 0);
    EXPECT_EQ(Rows(QStringLiteral("SELECT COUNT(*) FROM Lines")), 0) << "the edge went with the comment";
}

TEST_F(ScenarioCommands, SavingFromTheZoomWindowSavesItsCanvas)
{
    SaveFirst();
    ZoomForm& zoom = ZoomForm::Instance();
    zoom.SetParForm(form);
    zoom.ShowWindow();
    // The zoom window is active, not the canvas, so the command must reach the canvas through the
    // form given to SetParForm.
    ASSERT_EQ(main->ActiveForm(), &zoom);
    // Moves a node after the first save; finding 2000 in its row proves that the second save wrote
    // this canvas.
    rs1->setLeft(2000);

    prompts.answer(MsgResult::OK);
    SaveActiveScenario();
    EXPECT_EQ(prompts.last().text, "Saved");
    EXPECT_EQ(prompts.last().title, "Scenario1");
    EXPECT_EQ(Rows(QStringLiteral("SELECT Left FROM ScenarioNodes WHERE Node_ID=%1")
                       .arg(RecordOf<RecordSetProperties>(*rs1)->NodeID)),
              2000);
}

// ---- Printing ---------------------------------------------------------------------

class Printing : public CanvasFixture {
protected:
    void SetUp() override
    {
        CanvasFixture::SetUp();
        // The file is named after the running test, so the tests do not overwrite each other's
        // page.
        pdf = ShotPath(QStringLiteral("printed-%1.pdf")
                           .arg(QString::fromLatin1(testing::UnitTest::GetInstance()->current_test_info()->name())));
        // A file left by an earlier run would satisfy the printing test and fail the one for
        // Cancel.
        QFile::remove(pdf);
    }

    // The print dialog answered with a PDF file as the printer.
    void AnswerPdfPrinter(bool ok)
    {
        // The lambda runs later, when the print dialog is asked for. It points the printer at the
        // file even when ok is false, so a page printed in spite of Cancel would turn up there.
        prompts.answerPrinter([this, ok](QPrinter* printer) {
            printer->setOutputFormat(QPrinter::PdfFormat);
            printer->setOutputFileName(pdf);
            printer->setPageOrientation(QPageLayout::Landscape);
            return ok;
        });
    }

    QString pdf;
};

TEST_F(Printing, TheActiveCanvasIsPrintedAsAnImageOfItsWindow)
{
    auto rs1 = AddNode(*form, "RS1", TMark::Recordset, 300, 300);
    auto a1 = AddNode(*form, "A1", TMark::Activity, 2400, 300);
    AddNode(*form, "Comment1", TMark::Comment, 300, 1500);
    form->Lines().addFullLine(rs1->Index(), 3, a1->Index(), 1, EdgeTypeProvider, AngleStraight);
    AnswerPdfPrinter(true);

    PrintScenario();

    EXPECT_EQ(prompts.last().kind, PromptCall::Printer);
    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << "the page was printed to " << pdf.toStdString();
    const QByteArray content = file.readAll();
    EXPECT_TRUE(content.startsWith("%PDF"));
    EXPECT_TRUE(content.contains("/Subtype /Image")) << "the window as an image";

    // Where the PDF renderer is at hand, the page shows the canvas: the black
    // activity and the white recordset with its dark outline.
    const QString pdftoppm = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
    // Without the tool the test ends here as passed, on the strength of the checks above.
    if (pdftoppm.isEmpty())
        return;
    // Cuts off ".pdf"; with -singlefile the tool appends ".png" to the name it is given.
    const QString png = pdf.chopped(4);
    ASSERT_EQ(QProcess::execute(pdftoppm, {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("60"),
                                           QStringLiteral("-singlefile"), pdf, png}),
              0);
    const QImage page(png + QStringLiteral(".png"));
    ASSERT_FALSE(page.isNull());
    EXPECT_GT(page.width(), page.height()) << "landscape, as chosen";
    // Counts pixels with a grey value below 64 of 255. A lower limit is enough, since the exact
    // number depends on the scale of the picture.
    int dark = 0;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x)
            dark += qGray(page.pixel(x, y)) < 64;
    EXPECT_GT(dark, 100) << "the nodes show on the page";
}

TEST_F(Printing, CancelInThePrintDialogPrintsNothing)
{
    AddNode(*form, "A1", TMark::Activity);
    AnswerPdfPrinter(false);
    PrintScenario();
    // SetUp removed the file, so its absence means that nothing was printed.
    EXPECT_FALSE(QFile::exists(pdf));
}

} // namespace
