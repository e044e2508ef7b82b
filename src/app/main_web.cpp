// The editor in a browser page: the page runs this once its files are in place.
#include <exception>

#include "main/shell.h"
#include "platform/platform.h"
#include "platform/web/web_backend.h"

int main(int argc, char** argv) {
    WebBackend::enterStorage();
    WebBackend backend;
    resetPlatform(&backend);
    int status = 1;
    try {
        status = editorMain(argc, argv);
    } catch (const std::exception& e) {
        resetPlatform(nullptr);
        WebBackend::announceError(e.what());
        return 1;
    }
    resetPlatform(nullptr);
    WebBackend::announceEnd(status);
    return status;
}
