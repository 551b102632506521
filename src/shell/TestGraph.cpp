#include "shell/TestGraph.h"

void BuildTestGraph(int) {}
