// The work area's pixels kept while something is drawn over them for a
// moment (a selection rectangle, the line that follows a wire being
// drawn), so that it leaves without a trace.
#pragma once

#include <vector>

#include "editor/screen_layout.h"
#include "platform/graphics.h"

class WorkAreaImage {
public:
    WorkAreaImage() : at(screenLayout()), pixels(imagesize(0, 0, at.workRight(), at.workBottom())) {
        getimage(0, 0, at.workRight(), at.workBottom(), pixels.data());
    }
    void restore() const { putimage(0, 0, pixels.data(), 0); }

private:
    ScreenLayout at;
    std::vector<unsigned char> pixels;
};
