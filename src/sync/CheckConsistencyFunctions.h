#pragma once

class DrawingWindow;

// Makes the node-level provider edges of a canvas agree with the
// relationships recorded in its nodes, after the user confirms: every
// provider edge goes, hand-drawn ones included, and one straight provider
// edge is drawn per pair of nodes that a recorded relationship links (a
// provider into grab point 1 of its consumer, from grab point 4 of an
// activity or 3 of any other node; a regulator from its grab point 3 into
// grab point 5 of the activity). Records are only read. False when the user
// cancelled, and then nothing changed; a step that fails is passed over.
bool CheckConsistency(DrawingWindow& form);
