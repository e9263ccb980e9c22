// Entry of the game client.
#include <cstdio>

int main()
{
    std::fputs("Wyrmfall: the game program is not complete yet; only the engine library and its tests are built.\n",
               stderr);
    return 1;
}
