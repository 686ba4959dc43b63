#pragma once

namespace wrenfold {

class FolderGridPopupView;
class StackPopupChrome;
struct StackPopupGridRequest;

// A folder's grid in the pop-up chrome: the chrome shows the grid's title, note, back button and rows and
// follows their changes, its back button steps the grid up one folder, and a new folder shows from its first
// row. The chrome reports its plate size to the request's `onContentResize`.
StackPopupChrome* makeFolderGridChrome(FolderGridPopupView* grid, const StackPopupGridRequest& request);

} // namespace wrenfold
