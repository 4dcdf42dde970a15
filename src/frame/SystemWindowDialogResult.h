#pragma once
// The choice made in a system window (SystemWindow::DialogResult), on its own
// so that code which only reads a window's result (the server client and its
// callers) need not include the window.

enum class SystemWindowDialogResult {
    None = 0,
    Ok = 1,
    Retry = 2,
    Cancel = 3,  // the cancel outcome
};
