// The logicpad executable: the editor in a window.
#include "main/shell.h"
#include "platform/platform.h"
#include "platform/sdl/sdl_backend.h"

int main(int argc, char** argv) {
    installQuitSignals();
    SdlBackend backend;
    resetPlatform(&backend);
    const int status = editorMain(argc, argv);
    resetPlatform(nullptr);
    return status;
}
