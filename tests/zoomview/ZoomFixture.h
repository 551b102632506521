#pragma once

#include "MainWindowFixture.h"
#include "canvas/DrawForm.h"
#include "canvas/LabelsCollection.h"
#include "canvas/LabelsD.h"
#include "canvas/LinesCollection.h"
#include "canvas/LinesD.h"
#include "model/CanvasBookkeeping.h"
#include "model/FunctionRecords.h"
#include "model/MemberKinds.h"
#include "model/NodeRecords.h"
#include "zoomview/ZoomActivity.h"
#include "zoomview/ZoomForm.h"
#include "zoomview/ZoomLayout.h"

#include "TMark.h"

#include <QStringList>

#include <memory>

// Pictures the tests take for a person to look at, kept in the build folder.
QString ShotPath(const QString& name);

// Everything a record holds, one line a fact, its members and their
// relationship entries included: two records print alike exactly when they
// are deep copies of each other.
QStringList DescribeRecord(NodeRecord* record);
QStringList DescribeDeletedNodes(const DeletedNodesCollection& deleted);

// Left, top, width and height of a node, for readable comparisons.
using Place = ZoomRect;
std::ostream& operator<<(std::ostream& out, const ZoomRect& p);
Place PlaceOf(const LabelsD& node);

// The main window with the canvas "Scenario1" open in slot 0, on a
// repository whose catalog holds the data types 0 "Integer", 1 "Varchar" and
// 2 "[DEFINED BY SOURCE]", the function type 0 "Upper" and the activity type
// 0 "Filter"; the zoom settings are the defaults. Every prompt is scripted.
class ZoomFixture : public MainWindowFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // Nodes of the canvas, typed activities and recordsets named so.
    std::shared_ptr<LabelsD> Activity(const QString& name, double left = 100, double top = 100);
    std::shared_ptr<LabelsD> RecordSet(const QString& name, double left = 100, double top = 1000);
    // A provider edge on the canvas.
    void Feed(const LabelsD& from, const LabelsD& to);

    static ActivityProperties& ActivityOf(const LabelsD& node);
    static RecordSetProperties& RecordSetOf(const LabelsD& node);
    // Members of the node's record, named by their key, of data type 0.
    static std::shared_ptr<AttributeProperties> Input(const LabelsD& activity, const QString& key, int type = 0);
    static std::shared_ptr<AttributeProperties> Output(const LabelsD& activity, const QString& key, int type = 0);
    static std::shared_ptr<ParameterProperties> Parameter(const LabelsD& activity, const QString& key, int type = 0);
    static std::shared_ptr<AttributeProperties> Attribute(const LabelsD& recordSet, const QString& key, int type = 0);
    // A function the activity type brought, keyed "<activity>.<name>", with
    // parameters In1.. and Out1.. of data type 0.
    static std::shared_ptr<FunctionProperties> TypeFunction(const LabelsD& activity, const QString& name, int inputs,
                                                            int outputs);

    // Opens the zoom on the canvas node; it must open.
    ZoomForm& Zoom(const LabelsD& activity);
    // The zoom's node of that name; null when it has none.
    static std::shared_ptr<LabelsD> ZoomNode(const QString& name);
    // The number of edges of that type on the window.
    static int EdgeCount(const DrawingWindow& window, int edgeType);
    // Whether the canvas can take pointer or close requests.
    bool CanvasEnabled() const;

    DrawForm* canvas = nullptr;
};
