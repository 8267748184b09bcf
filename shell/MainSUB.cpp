#include "shell/MainSUB.h"

namespace MainSUB {

bool Main()
{
    return false;
}

} // namespace MainSUB
