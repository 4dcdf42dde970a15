#pragma once
// The choice made in an error window. Stands in for the system window's own
// result type until the dialog machinery joins this branch.

enum class SystemWindowDialogResult {
    None = 0,
    Ok = 1,
    Retry = 2,
    Cancel = 3,  // the cancel outcome
};
