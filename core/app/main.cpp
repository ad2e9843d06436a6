// Entry point of kestryn (start-up and main loop live in core/).
#include "overlay_digest.h"

int main() { return 0; }
