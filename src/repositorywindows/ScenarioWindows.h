#pragma once

// The scenario storage on the side of the canvas windows: a stored scenario
// opened in a window of its own, and the windows of a scenario that is gone.

// Opens the current user's scenario with that id in a new canvas window, in
// the first free slot: its nodes with their records and stored geometry, its
// edges between the nodes that carry their captions, and every relationship
// written on its other end as well. Answers the slot, or -1 when no window
// opened: every slot in use (said as New says it; nothing is read), a
// scenario that cannot be read (said by the read), or a window on the free
// slot that refuses to close.
int LoadScenario(int scenarioId);

// Every canvas window showing the stored scenario with that id, which was
// just deleted, becomes an unsaved scenario (see ForgetStoredScenario), so
// its next save writes it whole.
void ForgetDeletedScenario(int scenarioId);
