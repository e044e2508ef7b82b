// The editor in a browser page: the page runs this once its files are in place.
#include <exception>
#include <new>
#include <string>

#include "editor/shell.h"
#include "platform/platform.h"
#include "platform/web/web_backend.h"

namespace {

// The editor's run; a failure is told to the page, which shows it, instead
// of leaving a page that silently stops answering.
int runEditor(int argc, char** argv, std::string& failure) {
    try {
        return editorMain(argc, argv);
    } catch (const std::bad_alloc&) { failure = "it ran out of memory"; } catch (const std::exception& e) {
        failure = e.what();
    } catch (...) { failure = "an unknown error"; }
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    WebBackend::enterStorage();
    WebBackend backend;
    resetPlatform(&backend);
    std::string failure;
    const int status = runEditor(argc, argv, failure);
    resetPlatform(nullptr);
    // What the program tidied away on its way out (files removed, not
    // written) reaches the browser's storage too.
    WebBackend::saveStorage();
    if (!failure.empty())
        WebBackend::announceError(failure.c_str());
    else
        WebBackend::announceEnd(status);
    return status;
}
