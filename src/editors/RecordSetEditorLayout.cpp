/*
 * Computes where the recordset editor's controls go, in twips, for a given client size.
 * ArrangeRecordSetEditor starts from the design layout and sizes the tree and the two containers
 * first; the SQL and list areas then place their controls from those container sizes.
 */
#include "editors/RecordSetEditorLayout.h"

#include "platform/TwipsArithmetic.h"

namespace RecordSetEditorLayout {

namespace {

// The fractions as the layout has them: single precision.
constexpr float Third = 1.0F / 3.0F;
constexpr float TwoThirds = 2.0F / 3.0F;
constexpr float EightElevenths = 8.0F / 11.0F;
constexpr float ThreeElevenths = 3.0F / 11.0F;

// The size is narrowed to float before the product, so the share is rounded in single precision
// and only then widened.
double Share(double size, float fraction) { return double(float(size) * fraction); }

void ArrangeRecordSetSQLArea(Layout& l)
{
    const double cw = l.ContDown.Width;
    const double ch = l.ContDown.Height;
    l.txtSQL.Height = MaxSingle(ch - SQLOption.Height - l.SQLAuto.Height - 100, 1000);
    l.txtSQL.Width = MaxSingle(cw - 25, 2000);
    l.SQLAuto.Top = ch - l.SQLAuto.Height - 50;
    l.Cancel.Top = l.SQLAuto.Top;
    l.Cancel.Left = cw - l.Cancel.Width - 50;
    l.OK.Top = l.SQLAuto.Top;
    // Counted from Cancel, which must be placed first: at a width of 7530 Cancel goes to 6475 and
    // OK to 5420.
    l.OK.Left = l.Cancel.Left - l.OK.Width - 50;
}

void ArrangeRecordSetListArea(Layout& l)
{
    const double rw = l.ContRight.Width;
    const double rh = l.ContRight.Height;
    const double ro = l.ContRight.Height; // no border: outer and inner agree
    l.Move2Tree.Left = 50;
    // The two buttons stand 50 twips apart about the middle: at a height of 4700 this one ends at
    // 2325 and the next starts at 2375.
    l.Move2Tree.Top = ro / 2 - 25 - l.Move2Tree.Height;
    l.MoveAll2Tree.Left = 50;
    l.MoveAll2Tree.Top = ro / 2 + 25;
    l.ContButUpDown.Left = rw - l.ContButUpDown.Width;
    l.ContButUpDown.Top = rh / 2 - l.ContButUpDown.Height / 2;
    l.txtRecordSetName.Width =
        MaxSingle(rw - l.ContButUpDown.Width - 50 - l.txtRecordSetName.Left, 2000);
    l.AttList.Width = MaxSingle(l.txtRecordSetName.Width, 2000);
    l.AttList.Height = MaxSingle(rh - l.AttList.Top, 2000);
}

} // namespace

Layout ArrangeRecordSetEditor(double width, double height)
{
    Layout l;
    l.butLoadDB.Width = MaxSingle(Share(width, Third) - l.butLoadDB.Left, 2000);
    l.DBView.Left = l.butLoadDB.Left;
    l.DBView.Width = MaxSingle(l.butLoadDB.Width - l.DBView.Left, 2000);
    l.DBView.Height = MaxSingle(Share(height, EightElevenths) - l.butLoadDB.Height - 150, 2000);
    l.LineX1 = 50;
    l.LineY1 = l.DBView.Top + l.DBView.Height + 25;
    l.LineY2 = l.LineY1;
    l.LineX2 = width - 100;
    l.ContRight.Left = l.butLoadDB.Left + l.butLoadDB.Width;
    l.ContRight.Width = MaxSingle(Share(width, TwoThirds), 2000);
    l.ContRight.Height = MaxSingle(Share(height, EightElevenths) - 100, 2000);
    l.ContDown.Height = MaxSingle(Share(height, ThreeElevenths), 1500);
    l.ContDown.Width = width;
    // Uses the height just set, so the area ends at the window's bottom.
    l.ContDown.Top = height - l.ContDown.Height;
    ArrangeRecordSetSQLArea(l);
    ArrangeRecordSetListArea(l);
    return l;
}

} // namespace RecordSetEditorLayout
