// Places a radio link control and says whether it loaded the protocol library (exit status 0)
// or why not.
#include <iostream>

#include "platform/events/StandaloneEventLoop.h"
#include "radio/linkcontrol/QDXCCTL.h"

int main()
{
    ravlin::platform::StandaloneEventLoop loop;
    ravlin::linkcontrol::QDXCCTL control(loop);
    if (!control.libraryError().empty()) {
        std::cout << control.libraryError() << std::endl;
        return 1;
    }
    std::cout << "library loaded" << std::endl;
    return 0;
}
