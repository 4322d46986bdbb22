// The entry point: everything else lives in the game library.
#include "app/startup.h"

int main(int argc, char** argv) { return quorvanMain(argc, argv); }
