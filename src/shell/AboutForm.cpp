#include "shell/AboutForm.h"

void ShowAboutForm() {}
