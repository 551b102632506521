#pragma once

#include "editors/NodeEditorWindow.h"
#include "editors/RecordSetEditor.h"
#include "editors/SQL_KeywordChecker.h"

#include <QWidget>

#include <memory>

class MemberListView;
class QAction;
class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTextEdit;
class QToolButton;
class QTreeWidget;
class TreeImageList;
class TreeWidgetNodes;

// The recordset editor "RECORDSET's PROPERTIES": the window of
// RecordSetEditor. It edits a working copy of one recordset node of a canvas
// or of the zoom window; the main window is disabled while it is open, the
// editor and its source-database login stay usable. One window, made on
// first use, shown without blocking, destroyed when it closes.
//
// Its controls bear their design names and stand at their design twips;
// RecordSetEditorLayout moves them when the window is resized.
class RecordSetProp final : public QWidget,
                            public RecordSetEditor,
                            public SqlColoringHost,
                            public NodeEditorWindow<RecordSetProp, RecordSetProperties> {
    Q_OBJECT
    friend class SingleWindow<RecordSetProp>;
    friend class NodeEditorWindow<RecordSetProp, RecordSetProperties>;

public:
    ~RecordSetProp() override;

    // ---- Controls ----------------------------------------------------------------
    QPushButton& butLoadDB() const { return *m_butLoadDB; }
    QTreeWidget& DBViewWidget() const { return *m_dbView; }
    TreeWidgetNodes& DBViewNodes() const { return *m_dbNodes; }
    QWidget& ContRight() const { return *m_contRight; }
    QLineEdit& txtRecordSetName() const { return *m_txtName; }
    MemberListView& AttListView() const { return *m_attList; }
    QWidget& ContButUpDown() const { return *m_contButUpDown; }
    // MoveTopB, MoveUPB, MoveDownB, MoveBottomB, Move2Tree, MoveAll2Tree.
    QWidget& MoveButton(const QString& name) const;
    QFrame& Line1() const { return *m_line1; }
    QWidget& ContDown() const { return *m_contDown; }
    QCheckBox& SQLOption() const { return *m_sqlOption; }
    QTextEdit& txtSQL() const { return *m_txtSQL; }
    QPushButton& SQLAuto() const { return *m_sqlAuto; }
    QPushButton& OKButton() const { return *m_ok; }
    QPushButton& CancelButton() const { return *m_cancel; }
    QLabel& DragLabel() const { return *m_dragLabel; }
    QMenu& DBMenu() const { return *m_dbMenu; }
    QMenu& ListItemM() const { return *m_listMenu; }
    QAction& LoadDB() const { return *m_loadDB; }
    QAction& UnLoadDB() const { return *m_unloadDB; }
    QAction& ListItemRemoveM() const { return *m_listRemove; }
    QAction& ListItemEditM() const { return *m_listEdit; }
    // Hidden, never shown.
    QAction& ListItemCutFullNamesM() const { return *m_listCutFullNames; }
    QAction& ListItemRestoreFullNamesM() const { return *m_listRestoreFullNames; }

    // ---- Handlers ----------------------------------------------------------------
    void LoadDB_Click();
    void UnLoadDB_Click();
    void OK_Click();
    void SQLAuto_Click();
    void SQLOption_Click();
    void Move2Tree_Click();
    void MoveAll2Tree_Click();
    void ListItemCutFullNamesM_Click();
    void ListItemRestoreFullNamesM_Click();
    // The tree's mouse, in viewport pixels: press (button 1 left, 2 right),
    // move with the buttons held, release.
    void DBView_MouseDown(int button, QPoint pos);
    void DBView_MouseMove(Qt::MouseButtons buttons, QPoint pos);
    void DBView_MouseUp(QPoint pos);
    // A right press on the list, in viewport pixels.
    void AttList_MouseDown(QPoint pos);

    // The SQL box's key-down: the word at the caret coloured.
    void txtSQL_KeyDown(int KeyCode, int Shift) override;

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    void NameTextShown() override;
    void SqlTextShown() override;
    void FocusNameBox() override;
    void ShowBusy(bool busy) override;
    void MoveButtonsSwitched() override;
    bool ExpandOnZoomWindow(int nodeNo) override;

private:
    RecordSetProp();

    void buildTree();
    void buildListArea();
    void buildSqlArea();
    void buildMenus();
    void Form_Load(DrawingWindow& parForm);
    void abandonOpening();
    // The window the node is on is its own again.
    void ReleaseParForm();
    void ArrangeRecordSetEditor();

    bool m_filling = false;
    // The tree press: where, on whose check box, and the source-database
    // node it made current.
    QPoint m_pressPos;
    QString m_pressedCheckBox;
    QString m_currentDatabase;
    // The key of the node being dragged; empty while none is.
    QString m_draggedKey;

    std::unique_ptr<TreeImageList> m_images;
    std::unique_ptr<TreeWidgetNodes> m_dbNodes;
    QPushButton* m_butLoadDB = nullptr;
    QTreeWidget* m_dbView = nullptr;
    QWidget* m_contRight = nullptr;
    QLabel* m_lblName = nullptr;
    QLineEdit* m_txtName = nullptr;
    MemberListView* m_attList = nullptr;
    QPushButton* m_move2Tree = nullptr;
    QPushButton* m_moveAll2Tree = nullptr;
    QWidget* m_contButUpDown = nullptr;
    QToolButton* m_arrowButtons[4] = {};
    QFrame* m_line1 = nullptr;
    QWidget* m_contDown = nullptr;
    QCheckBox* m_sqlOption = nullptr;
    QTextEdit* m_txtSQL = nullptr;
    QPushButton* m_sqlAuto = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
    QLabel* m_dragLabel = nullptr;
    QMenu* m_dbMenu = nullptr;
    QMenu* m_listMenu = nullptr;
    QAction* m_loadDB = nullptr;
    QAction* m_unloadDB = nullptr;
    QAction* m_listRemove = nullptr;
    QAction* m_listEdit = nullptr;
    QAction* m_listCutFullNames = nullptr;
    QAction* m_listRestoreFullNames = nullptr;
};
