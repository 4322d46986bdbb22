#include "app/startup.h"

int quorvanMain(int, char**) { return 0; }
