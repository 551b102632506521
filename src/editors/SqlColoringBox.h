#pragma once

#include "editors/SQL_KeywordChecker.h"

#include <QObject>

class QTextEdit;

// SQL keyword colouring on a QTextEdit: keywords blue and bold, placeholders
// red and bold, both in upper case unless the host keeps case; every other
// word black and plain. Positions are the document's (a line break counts
// one). Every colouring is one edit block and rewrites text only where its
// case changes.

// Makes host the box's host: every key reaches host.txtSQL_KeyDown before the
// box takes it, and releasing Backspace or Delete with no Shift, Ctrl or Alt
// colours the word at the caret again, after the deletion. Also makes the box
// take plain text only. The returned object belongs to the box.
class SqlColoringBox;
SqlColoringBox* AttachSqlColoring(QTextEdit* box, SqlColoringHost* host);

// Colours the word at the caret when KeyCode is a coloring key, then puts the
// caret back at caretPos with an empty selection and black, plain typing.
void ColorWordAtCursor(int KeyCode, int caretPos, QTextEdit* box);
// What a host's txtSQL_KeyDown does for the colouring: the above with the
// box's caret when Shift is 0.
void ColorKeyAtCursor(int KeyCode, int Shift, QTextEdit* box);
// Colours every word of the box in one pass, leaves the caret at the end and
// calls the host's txtSQL_KeyDown(39, 0) once.
void ColorAllSQL(QTextEdit* box);

class SqlColoringBox final : public QObject {
    Q_OBJECT
public:
    SqlColoringHost* host() const { return m_host; }
    QTextEdit* box() const;

signals:
    // The box's text changed: typed, put by the program or rewritten in upper
    // case by a colouring. A colouring that only changes formats is silent,
    // where the box's own textChanged fires for it too.
    void textChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend SqlColoringBox* AttachSqlColoring(QTextEdit*, SqlColoringHost*);
    friend class ColoringPass;
    SqlColoringBox(QTextEdit* box, SqlColoringHost* host);

    SqlColoringHost* m_host;
    int m_colouring = 0;
    bool m_rewrote = false;
};
