/*
 * Initializes the UI before theApp, whose ExitInstance result becomes the exit code.
 */
#include "platform/UiLoop.h"
#include "shell/CAmploraApp.h"

int main()
{
    UiInitialize();
    theApp.InitInstance();
    return theApp.ExitInstance();
}
