// kobrite: the menu launcher of the distribution medium.
#include "launcher/ui/LauncherApp.h"

int main(int argc, char** argv)
{
    return kobrite::LauncherMain(argc, argv);
}
