#pragma once

// Sets the twips factors from the primary screen's logical DPI in X and Y.
void InitTwipsFromScreen();
