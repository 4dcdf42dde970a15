#pragma once
// The versioned base of the save records and the migration chain of a record.

#include <algorithm>
#include <functional>
#include <optional>
#include <vector>

#include "engine/json/Json.h"

namespace Utilities {

// Base of every save record: its format version, written to JSON first.
class VersionedFile {
public:
    int Version() const { return version; }
    void SetVersion(int ver) { version = ver; }

private:
    int version = 0;
    TN_JSON_FRIEND(VersionedFile);
};
TN_JSON_DECLARE(VersionedFile);

// The steps that bring a record read from disk up to the current version:
// step i turns a record of version i into one of version i + 1.
template <typename T>
class VersionedFileUpdater {
public:
    virtual ~VersionedFileUpdater() = default;

    // Runs the steps from the record's version on; absent stays absent. An index
    // outside the steps (a version newer than this code) is skipped.
    std::optional<T> Update(std::optional<T> source) const
    {
        if (!source) return source;
        for (int i = std::max(source->Version(), 0); i < static_cast<int>(updateActions.size()); ++i) {
            *source = updateActions[static_cast<std::size_t>(i)](std::move(*source));
            source->SetVersion(i + 1);
        }
        return source;
    }

protected:
    // Subclasses fill updateActions in their constructor.
    std::vector<std::function<T(T)>> updateActions;
};

}  // namespace Utilities
