#pragma once

#include "NodeFixture.h"
#include "canvas/SelectedLabelsCollection.h"
#include "editors/ActivityEditorWindow.h"
#include "editors/RecordSetProp.h"

#include <QMdiSubWindow>
#include <QTest>

// The pointer at twips of a control, on the nearest pixel.
inline QPoint At(double x, double y) { return {TwipsGeometry::PixelX(x), TwipsGeometry::PixelY(y)}; }

// The canvas driven by the pointer and the keyboard as a user drives it:
// QTest's presses, moves and releases on the surface and on the node
// controls, a move without buttons going through the window system to
// whatever is under the pointer.
class MouseTools : public NodeFixture {
protected:
    void SetUp() override
    {
        NodeFixture::SetUp();
        form->SubWindow()->resize(900, 560);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(main));
    }

    void Tool(const char* key) { main->DrawMode = QString::fromLatin1(key); }
    QWidget& Surface() const { return form->PicForm().widget(); }
    QWidget& NodeWidget(int index) const { return form->FormLabels()[index].widget(); }
    // Twips of the surface as a point of the node control.
    QPoint OnNodeFromSurface(int index, double x, double y) const
    {
        return NodeWidget(index).mapFrom(&Surface(), At(x, y));
    }

    // A recordset or activity placed opens its editor, which holds the
    // canvas until it closes: it is closed, so the canvas takes the next click.
    void ClickSurface(double x, double y, Qt::KeyboardModifiers keys = {})
    {
        QTest::mouseClick(&Surface(), Qt::LeftButton, keys, At(x, y));
        RecordSetProp::Unload();
        if (ActivityEditorWindow* editor = ActivityEditorWindow::Loaded()) {
            editor->Saved = true;
            editor->close();
        }
    }
    void ClickNode(int index, Qt::KeyboardModifiers keys = {})
    {
        QTest::mouseClick(&NodeWidget(index), Qt::LeftButton, keys, At(150, 150));
    }
    // A move without buttons, delivered to the widget under the pointer.
    void Hover(QWidget& widget, QPoint pos) { QTest::mouseMove(&widget, pos); }

    std::shared_ptr<LabelsD> Place(int type, const QString& name, double left, double top, double width = 1050,
                                   double height = 450)
    {
        auto node = form->Labels().Add(left, width, top, height, name, type);
        // Comments and logs have no ready colour of their own.
        if (type != TMark::Comment && type != TMark::Log)
            node->setReady(true);
        return node;
    }
    QStringList Selected() const
    {
        QStringList indexes;
        for (int position = 1; position <= form->SelectedLabels().Count(); ++position)
            indexes << QString::number(form->SelectedLabels().Item(position)->Index());
        return indexes;
    }
};
