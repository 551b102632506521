#pragma once

#include <optional>

// Where the zoom view puts what it shows, as plain arithmetic on twips: the
// copies of the zoomed activity and its neighbours, and the member nodes an
// expansion lays out beside or below their owner.

// The zoom layout settings (section "Zoom"), in twips.
struct ZoomLayoutSettings {
    double wDist = 1050;     // horizontal gap
    double hDist = 150;      // vertical gap, and the left of the feeding column
    double nodeWidth = 1050; // width of every copied and member node
    double nodeHeight = 225; // height of a member node: the room of one row
    double bigDist = 3450;   // gap between the zoomed activity and its neighbour columns
    double bigHeight = 450;  // height of every copied node

    // The settings as loaded at start-up.
    static ZoomLayoutSettings Current();
};

struct ZoomRect {
    double left = 0;
    double top = 0;
    double width = 0;
    double height = 0;
    bool operator==(const ZoomRect&) const = default;
};

// ---- Opening a zoom -----------------------------------------------------------------

// The copy of the zoomed activity, in the middle column.
ZoomRect ZoomedActivityRect(const ZoomLayoutSettings& s);

// The columns of the neighbours: a copy that feeds the zoomed activity stands
// left of it (ZoomPositionFeeding), one it feeds right of it (ZoomPositionFed).
double NeighbourColumnLeft(int zoomPosition, const ZoomLayoutSettings& s);
// The top of the first copy of the column.
double FirstNeighbourTop(int zoomPosition, const ZoomLayoutSettings& s);
// The top of a copy below the previous one of its column, which shows
// `rows` members (its outputs on the feeding side, its inputs on the fed
// side; a recordset's attributes on either).
double NextNeighbourTop(int zoomPosition, double previousTop, int rows, const ZoomLayoutSettings& s);

// ---- Expanding a member set ---------------------------------------------------------

// The member sets an owner node can show as nodes of their own.
enum class MemberSetCode {
    ActivityInputs,
    ActivityOutputs,
    ActivityParameters,
    ActivityFunctions,
    FunctionInputs,
    FunctionOutputs,
    RecordSetOutputs,
};

// Where the column of a member set stands against its owner.
enum class MemberColumnCode {
    Inputs,          // left of the owner: a wide gap for the zoomed activity, none for a neighbour
    Outputs,         // right of the owner, likewise
    Below,           // the owner's own column
    FunctionInputs,  // half a node left of a function's column
    FunctionOutputs, // half a node right of it
};

// What the expansion of one member set does, as data. Every set but an
// activity's functions (which its own procedure lays out) makes one node per
// member in the set's column, row after row, joined to its owner by a
// part-of edge.
struct ExpansionRow {
    MemberSetCode set;
    int ownerNodeType;        // the owner node's type; another owner is left alone
    bool collectionFlag;      // the set's own Expanded (an activity's); else the owner node's
    MemberColumnCode column;
    bool belowOutputs;        // its first row is below the rows the activity's outputs take
    int memberNodeType;       // of the node made for each member
    int memberKind;           // the NodeKindCode whose separator names the member node
    int writtenKind;          // the NodeKind written into each member; 0 leaves it
    int ownerGrabPoint;       // the part-of edge leaves the owner here, for the member's point 2
    int angle;                // of the part-of edge (AngleCode)
    bool growsWidth;          // the surface grows to the right as well as down
    int constantKind;         // regulators of this SourceKindCode get a constant node; 0 none
};

const ExpansionRow& ExpansionOf(MemberSetCode set);

// The left of the column of a member set.
double MemberColumnLeft(MemberColumnCode column, int ownerZoomPosition, double ownerLeft, double ownerWidth,
                        const ZoomLayoutSettings& s);
// The top of row `row` below an owner.
double MemberRowTop(double ownerTop, double ownerHeight, int row, const ZoomLayoutSettings& s);
// The node of a constant that regulates the member whose node is there.
ZoomRect ConstantRect(double memberLeft, double memberTop, const ZoomLayoutSettings& s);

// An activity's functions, which stand below its outputs and parameters
// with one empty row between; each takes two rows more than the larger of
// its input and output counts. The type's functions come first, in the
// owner's column; functions still without a node follow, in a column of
// their own further left.
int FirstFunctionRow(int outputs, int parameters);
int NextFunctionRow(int row, int inputs, int outputs);
ZoomRect FunctionRect(bool typeFunction, double ownerLeft, double ownerTop, double ownerHeight, int row,
                      const ZoomLayoutSettings& s);

// The surface after a node reaching down to `bottom` (across to `right`) was
// placed on it: larger only when the node passes its edge; nothing when it
// keeps its size.
std::optional<double> GrownSurfaceHeight(double bottom, double surfaceHeight, const ZoomLayoutSettings& s);
std::optional<double> GrownSurfaceWidth(double right, double surfaceWidth, const ZoomLayoutSettings& s);

// ---- Collapsing a member set --------------------------------------------------------

// Which member nodes a collapse takes back from the owner's part-of edges.
struct CollapseRow {
    MemberSetCode set;
    int ownerNodeType;
    bool collectionFlag; // as for the expansion
    int kindTaken;       // the NodeKind of the members taken back; 0 takes every one
};

const CollapseRow& CollapseOf(MemberSetCode set);
