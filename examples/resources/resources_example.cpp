// Loads one of the image server's strings by its id.

#include <cstdio>

#include "resources/fenmoor.h"

int main() { std::puts(LOADSTRING(341).GET()); }
