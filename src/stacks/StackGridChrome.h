#pragma once

#include "stacks/StackPopupChrome.h"

#include <functional>
#include <string>

class QWidget;

namespace wrenfold {

struct StackPopupGridRequest;

// What the chrome shows of a grid pop-up's content now.
struct StackGridChromeState {
    StackPopupChrome::Header header;
    StackGridLayout::Result layout;
    // What the grid shows (a folder, say): when it changes, the grid shows from its first row again.
    std::string shown;
};

// A grid pop-up's content in the pop-up chrome, as the folder, shelf and Trash pop-ups show theirs. The grid
// draws its cells from its own top left corner and as tall as all its rows; the chrome shows the title,
// note and back button the state gives, scrolls the grid, and reports its plate size to the request's
// `onContentResize`. `follow` re-reads the state; the grid's owner calls it whenever the content changed.
struct StackGridChrome {
    StackPopupChrome* chrome = nullptr;
    std::function<void()> follow;
};

StackGridChrome makeStackGridChrome(QWidget* grid, const StackPopupGridRequest& request,
                                    std::function<StackGridChromeState()> state,
                                    std::function<void()> back = {});

} // namespace wrenfold
