#pragma once

class DrawForm;

// The demo scenario: five recordsets and four activities with their members,
// functions and relationships, joined by nine provider edges, built without
// reading a scenario from the repository. It names catalog entries by their
// place in the loaded names and members by name, so it needs the catalog the
// creation script starts a repository with.

// Builds the demo on a new canvas in the slot (0 to 10; the hidden "Load Test
// Graph" command passes 10), captioned "Drawing", not counted as a used slot
// and never stored. A window the slot holds is asked to close first; when it
// stays open nothing is built. A catalog that lacks what the demo needs is
// reported, and nothing is built either. A slot outside 0 to 10 raises.
void BuildTestGraph(int slot);

// Writes, on the window, the other halves of the relationships the demo
// records on one end only: its activities in the order Activity1, Activity3,
// Activity2, Activity4, then its recordsets RS1 to RS5.
void SynchronizeTestGraph(DrawForm& form);
