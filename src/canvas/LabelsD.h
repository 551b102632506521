#pragma once

#include "canvas/Point.h"
#include "model/KeyedCollection.h"

#include <QPointer>
#include <QString>

#include <memory>

class DrawingWindow;
class NodeRecord;
template <typename Widget> class PlacedControl;
class TMark;

// Edge numbers, each under its number as text: the edges starting or ending
// at a node.
using EdgeNumbers = KeyedCollection<int>;

// One node of a canvas or of the zoom window, drawn by the node control
// ParForm->FormLabels()[Index]. Every property that shows is written through
// to that control at once; readers give what was stored, never what the
// control holds. Made only by LabelsCollection.
//
// Nothing here traps errors: a missing window, control, edge or record member
// raises ModelError to the caller, with what was stored before kept. A taken
// name is no error: see setKeyName.
class LabelsD {
public:
    LabelsD();
    LabelsD(const LabelsD&) = delete;
    LabelsD& operator=(const LabelsD&) = delete;

    QPointer<DrawingWindow> ParForm;
    quint32 ReadyColor = 0;    // Windows colour while ready
    quint32 NotReadyColor = 0; // while marked not ready

    // A comment node's text, in its control and its record.
    const QString& Comment() const { return m_comment; }
    void setComment(const QString& comment);

    // The edges ending and starting here. The node only reads them; the edge
    // collection and the canvas add and remove the entries.
    EdgeNumbers& EndingLines() const { return *m_endingLines; }
    EdgeNumbers& StartingLines() const { return *m_startingLines; }
    // Replaces the list itself (an empty reference gives an empty list).
    void setEndingLines(std::shared_ptr<EdgeNumbers> lines);
    void setStartingLines(std::shared_ptr<EdgeNumbers> lines);
    void EndingLinesClear();
    void StartingLinesClear();

    // Its members are shown as nodes of their own (zoom view).
    bool Expanded() const { return m_expanded; }
    void setExpanded(bool expanded) { m_expanded = expanded; }

    // The arrow picture key for an edge end arriving at the grab point;
    // empty for a number the node has no point for.
    QString LineArrowDirection(int grabPoint) const;
    // Picks the grab point under the pointer at x, y of the node's box,
    // puts the window's Grabber on it (its visibility untouched), records
    // it in GrabbingPoint and answers where it is.
    Point DrawRect(double x, double y);
    // Where the grab point is now; (0, 0) for a number the node has none for.
    // Grab points lie 50 twips outside the outline: 1 left, 2 top, 3 right,
    // 4 bottom; an activity's triangle has 1 and 2 on its left side (both at
    // its middle with one input schema), 3 on its upper slant, 4 at its apex,
    // 5 on its lower slant.
    Point GrabPoint(int grabPoint) const;

    // TMark::Node; the control takes the shape.
    int NodeType() const { return m_nodeType; }
    void setNodeType(int nodeType);

    // Starts dragging the control; the action is accepted and not used.
    void Drag(int action = 1);

    // Its element in FormLabels and, as text, its key in Labels; the element
    // of the new index gets it as its Tag.
    int Index() const { return m_index; }
    void setIndex(int index);

    int MousePointer() const { return m_mousePointer; }
    void setMousePointer(int pointer);

    // How a name given to the node is held against the other nodes' names.
    enum class NameCheck {
        // As names compare (SameName), blanks around them left out: a name
        // the user gives. Two nodes placed under names that differ so (a
        // stored scenario may hold them) may go on bearing them.
        AsName,
        // As keys compare only: what the program places as the window holds
        // it (a stored scenario, a zoom's copies, member nodes named by
        // their members' keys).
        AsKey,
    };

    // Its name, unique in its window's NamesColl. A name another node holds
    // makes a comment or log take the next free "Comment"/"Log" number and
    // any other node "Error_myCode", after the duplicate-name box.
    const QString& KeyName() const { return m_keyName; }
    void setKeyName(const QString& name, NameCheck check = NameCheck::AsName);
    // The last name given was another node's: KeyName is "Error_myCode".
    bool NameRefused() const;
    // setKeyName would take the name as it is given.
    bool NameFree(const QString& name) const;

    // Writing also names the node (attributes and parameters excepted) and
    // shows the caption; a log shows "LOG" whatever it is given.
    const QString& Caption() const { return m_caption; }
    void setCaption(const QString& caption, NameCheck check = NameCheck::AsName);

    // Twips of the surface. Width stays at least 201, Height at least 152.
    // Writing moves the control, marks a stored record changed and moves the
    // ends of the node's edges; a new size keeps the node's Color.
    double Height() const { return m_height; }
    double Top() const { return m_top; }
    double Left() const { return m_left; }
    double Width() const { return m_width; }
    void setHeight(double height);
    void setTop(double top);
    void setLeft(double left);
    void setWidth(double width);

    bool Visible() const { return m_visible; }
    void setVisible(bool visible);

    // False: shown in NotReadyColor. Writing repaints the node, keeping the
    // selected look of a selected node.
    bool Ready() const { return m_ready; }
    void setReady(bool ready);

    // The record its node type calls for; null for a data-type node or a
    // node of no type.
    const std::shared_ptr<NodeRecord>& Properties() const { return m_properties; }
    void setProperties(std::shared_ptr<NodeRecord> record) { m_properties = std::move(record); }

    // The back colour last given to the control.
    quint32 Color() const { return m_color; }
    void setColor(quint32 color);

    const QString& ToolTipText() const { return m_toolTipText; }
    void setToolTipText(const QString& text);

    static constexpr double MinimumWidth = 201;
    static constexpr double MinimumHeight = 152;
    // How far outside the outline the grab points lie.
    static constexpr double GrabPointDistance = 50;

private:
    PlacedControl<TMark>& control() const;
    DrawingWindow& window() const;
    bool isActivity() const;
    // The geometry writers' common part, once the value is stored.
    void geometryWritten();
    // The size writers' part: the node keeps its colour.
    void sizeWritten();
    // Puts the ends of the node's edges on its grab points.
    void UpdateLines();
    // A taken name: the next free number for comments and logs, else refused.
    void nameTaken(const QString& name);
    // No other node holds the name as names compare, but for names that
    // nodes placed from a stored scenario bear as they were placed.
    bool noOtherNodeNamed(const QString& name) const;

    QString m_comment;
    std::shared_ptr<EdgeNumbers> m_endingLines;
    std::shared_ptr<EdgeNumbers> m_startingLines;
    bool m_expanded = false;
    int m_nodeType = 0;
    int m_index = 0;
    int m_mousePointer = 0;
    QString m_keyName;
    QString m_caption;
    double m_height = 0;
    double m_top = 0;
    double m_left = 0;
    double m_width = 0;
    bool m_visible = false;
    bool m_ready = false;
    std::shared_ptr<NodeRecord> m_properties;
    quint32 m_color = 0;
    QString m_toolTipText;
    QString m_refusedKeyName;
    QString m_placedName; // the last name registered as a key
};

// The box that refuses a name another node of the window holds.
void ShowNameTaken();
