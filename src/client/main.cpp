// Entry of the game client.
#include "client/startup/GameMain.h"

int main()
{
    return GameMain();
}
