#pragma once

#include "editors/ActivityEditor.h"
#include "editors/NodeEditorWindow.h"
#include "editors/SQL_KeywordChecker.h"
#include "editors/TreeWidgetNodes.h"

#include <QWidget>

#include <array>
#include <memory>

class MemberListView;
class QAction;
class QComboBox;
class QMenu;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabBar;
class QTextEdit;
class QToolButton;
class QTreeWidget;

// The activity editor "Activity's Properties" (object name "SetActProp"):
// the window of ActivityEditor. It edits a working copy of one activity node
// of a canvas or of the zoom window, which stays disabled while it is open;
// nothing reaches the node until the copy is applied. One window, shown
// without blocking; showing it again brings it forward.
//
// Its controls bear their design names. All positions are twips, laid out
// by ActivityEditorLayout: the cool bar CoolBar1 on the left with the bands
// of the recordset tree DBView and the graph tree ActView, stacked (one band
// row) or side by side (two rows; dragging a band's grip across switches),
// and on the right UpControlContainer (name, type, description),
// MiddleControlContainer (the tab strip and the three member lists) and
// DownControlContainer (the LDL text and the buttons).
class ActivityEditorWindow final : public QWidget,
                                   public ActivityEditor,
                                   public SqlColoringHost,
                                   public NodeEditorWindow<ActivityEditorWindow, ActivityProperties> {
    Q_OBJECT
    friend class SingleWindow<ActivityEditorWindow>;
    friend class NodeEditorWindow<ActivityEditorWindow, ActivityProperties>;

public:
    ~ActivityEditorWindow() override;

    // ---- Controls ----------------------------------------------------------------
    QLineEdit& txtName() const { return *m_txtName; }
    QComboBox& ActTypes() const { return *m_actTypes; }
    QPlainTextEdit& txtDescr() const { return *m_txtDescr; }
    QLineEdit& txtRejected() const { return *m_txtRejected; }
    QLineEdit& lblRejected() const { return *m_lblRejected; }
    QToolButton& RejectedFileOpen() const { return *m_rejectedFileOpen; }
    QTextEdit& txtSQL() const { return *m_txtSQL; }
    QComboBox& LangSelector() const { return *m_langSelector; }
    QTabBar& TabStrip1() const { return *m_tabStrip; }
    MemberListView& AttListView(int list) const { return *m_attLists.at(std::size_t(list)); }
    QTreeWidget& DBView() const { return *m_dbView; }
    QTreeWidget& ActView() const { return *m_actView; }
    QWidget& ListButtonsContainer() const { return *m_listButtons; }
    // MoveTopB, MoveUPB, MoveDownB, MoveBottomB, Move2Tree, MoveAll2Tree.
    QWidget& MoveButton(const QString& name) const;
    QPushButton& ApplyButton() const { return *m_apply; }
    QPushButton& OKButton() const { return *m_ok; }
    QPushButton& CancelButton() const { return *m_cancel; }
    QToolButton& butRefresh() const { return *m_butRefresh; }
    QWidget& CoolBar1() const { return *m_coolBar; }
    QWidget& UpControlContainer() const { return *m_up; }
    QWidget& MiddleControlContainer() const { return *m_middle; }
    QWidget& DownControlContainer() const { return *m_down; }

    // ---- The cool bar ------------------------------------------------------------
    // Band rows shown: 1 stacked, 2 side by side.
    int BandRows() const { return m_bandRows; }
    // The cool bar's row count changed: the share follows and the window is
    // laid out again.
    void SetBandRows(int rows);
    double CoolBarShare() const { return m_coolBarShare; }
    int OldRowCount = 1;

    // The trees' nodes (over DBView and ActView), with their pictures.
    TreeWidgetNodes& DBNodes() const { return *m_dbNodes; }
    TreeWidgetNodes& ActNodes() const { return *m_actNodes; }
    // The hidden label that follows the pointer while a node is dragged.
    QLabel& DragLabel() const { return *m_dragLabel; }
    // The list menu "List Menu" and its items by name ("ItemSendParamM",
    // "ItemSendOutputM", "ItemEditM", "ItemDeleteM", "ShowDetailsM",
    // "CutFullNamesM", "RestoreNamesM", "RefreshHeadersM"); null for any other.
    QMenu& AttListM() const { return *m_attListM; }
    QAction* ListMenuItem(const QString& name) const;

    // ---- Handlers ----------------------------------------------------------------
    void Apply_Click();
    void OK_Click();
    void Cancel_Click();
    void ActTypes_Click(int index);
    void txtName_LostFocus();
    void RejectedFileOpen_Click();
    void butRefresh_Click();
    void LangSelector_Click();
    void TabStrip1_Click();
    // KeyCode 9 with Shift 2 (Ctrl+Tab): the next tab, after the last the first.
    void TabStrip1_KeyDown(int keyCode, int shift);

    void Move2Tree_Click();
    void MoveAll2Tree_Click();
    void MoveTopB_Click();
    void MoveUPB_Click();
    void MoveDownB_Click();
    void MoveBottomB_Click();
    // Each click on a header sorts the list by that column, in the order
    // opposite to the last (the first click: descending).
    void AttList_ColumnClick(int list, int column);
    // Delete (46) gives the selected row back, as "<".
    void AttList_KeyDown(int list, int keyCode);
    // The row at the point (viewport pixels) is remembered and selected, the
    // list menu's items enabled for it, and the menu shown at globalPos.
    void AttList_RightButtonDown(int list, QPoint viewportPos, QPoint globalPos);
    void ItemSendOutputM_Click();
    void ItemSendParamM_Click();
    void ItemEditM_Click();
    void ItemDeleteM_Click();
    void ShowDetailsM_Click();
    void CutFullNamesM_Click();
    void RestoreNamesM_Click();
    void RefreshHeadersM_Click();

    void SelectMemberTab(int list) override;

    // The LDL box's key-down: the word at the caret coloured, the copy
    // marked changed. Its text keeps its case (LDL tells variables by it).
    void txtSQL_KeyDown(int KeyCode, int Shift) override;
    bool txtSQL_KeepsCase() const override { return true; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    void NameTextShown() override;
    void LogTextShown() override;
    void TypeIndexShown() override;
    void ShowBusy(bool busy) override;
    void MoveButtonsSwitched() override;

private:
    ActivityEditorWindow();

    void buildCoolBar();
    void buildHeaderFields();
    void buildMemberLists();
    void buildTextAndButtons();
    void Form_Load(DrawingWindow& parForm);
    void abandonOpening();
    void showFields();
    void setParFormEnabled(bool enabled);
    // With the edited node's window gone there is nothing to apply to: the
    // editor closes instead. True when it did.
    bool closeForGoneWindow();

    // Layout (ActivityEditorLayout, in twips).
    void ArrangeActivityEditor();
    void ArrangeActivityWindow();
    void ArrangeHeaderFields();
    void ArrangeMemberLists();
    void ArrangeTextAndButtons();
    void ArrangeBands(double bandWidth);
    void bandGripReleased(int band, QPoint globalPos);

    // The trees' mouse: a click on a check box, or a node dragged onto a list.
    void buildTrees();
    void buildListMenu();
    void treePressed(TreeWidgetNodes& nodes, QPoint viewportPos);
    void treeMoved(QPoint globalPos);
    void treeReleased(TreeWidgetNodes& nodes, QPoint viewportPos, QPoint globalPos);
    // The visible list whose viewport holds the point, or -1.
    int listAt(QPoint globalPos) const;
    void endDrag();

    // Tree dragging: the node pressed, where, on which tree, and whether it moved far enough.
    struct TreeDrag {
        TreeNode* node = nullptr;
        TreeNode* checkBox = nullptr;
        const TreeWidgetNodes* tree = nullptr;
        QPoint pressed;
        bool dragging = false;
    };

    bool m_filling = false;
    bool m_leavingName = false;
    int m_bandRows = 1;
    // The band (0 recordsets, 1 graph) shown first: on top, or on the left.
    int m_firstBand = 0;
    double m_coolBarShare = 0.375;
    double m_middleHeight = 0;

    QWidget* m_coolBar = nullptr;
    std::array<QWidget*, 2> m_bands{};
    std::array<QFrame*, 2> m_bandGrips{};
    std::array<QWidget*, 2> m_bandChildren{};
    std::array<QLabel*, 2> m_bandLabels{};
    QTreeWidget* m_dbView = nullptr;
    QTreeWidget* m_actView = nullptr;
    TreeImageList m_dbImages;
    TreeImageList m_actImages;
    std::unique_ptr<TreeWidgetNodes> m_dbNodes;
    std::unique_ptr<TreeWidgetNodes> m_actNodes;
    QLabel* m_dragLabel = nullptr;
    TreeDrag m_treeDrag;
    QMenu* m_attListM = nullptr;
    std::array<bool, 3> m_sortAscending{true, true, true};

    QWidget* m_up = nullptr;
    QLabel* m_nameLabel = nullptr;
    QLabel* m_typeLabel = nullptr;
    QLabel* m_descrLabel = nullptr;
    QLineEdit* m_txtName = nullptr;
    QComboBox* m_actTypes = nullptr;
    QPlainTextEdit* m_txtDescr = nullptr;
    QFrame* m_line2 = nullptr;

    QWidget* m_middle = nullptr;
    QTabBar* m_tabStrip = nullptr;
    QFrame* m_tabClient = nullptr;
    std::array<MemberListView*, 3> m_attLists{};
    QWidget* m_listButtons = nullptr;
    std::array<QToolButton*, 4> m_arrowButtons{};
    QPushButton* m_move2Tree = nullptr;
    QPushButton* m_moveAll2Tree = nullptr;
    QLineEdit* m_lblRejected = nullptr;
    QLineEdit* m_txtRejected = nullptr;
    QToolButton* m_rejectedFileOpen = nullptr;
    QFrame* m_line3 = nullptr;

    QWidget* m_down = nullptr;
    QGroupBox* m_frame1 = nullptr;
    QTextEdit* m_txtSQL = nullptr;
    QComboBox* m_langSelector = nullptr;
    QToolButton* m_butRefresh = nullptr;
    QPushButton* m_apply = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
};

// Before a drawing window goes: the activity editor, when it works on one
// of that window's nodes (with no window given, wherever it works), closes
// first through its own question. False when the user kept it open, and
// with it the window. The recordset editor asks nothing: it closes only
// once its window has gone, so a close cancelled keeps it with its work.
bool CloseActivityEditorOf(const DrawingWindow* window);
