#pragma once
// MiniGameLevelReader: decodes a level file (LevelData.h) of either variant.
//
//   LiveLevelData chart;
//   if (auto result = MiniGameLevelReader::Load(chart, bytes); !result) {
//       TN_LOG_ERROR(...result.error...);   // chart is left reset
//   }
//
// Level files come from downloaded bundles, so they are outside input: a file
// shorter than its counts need, or with a negative count, is rejected before
// anything is allocated, with a message; nothing is read past the end. The
// variant and the version numbers are not checked: the caller picks the
// overload.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "live/LevelData.h"

namespace Cats {

// The outcome of a load: true when the whole file was read.
struct LevelLoadResult {
    bool ok = true;
    std::string error;  // why the file was rejected, when not ok
    explicit operator bool() const { return ok; }
};

}  // namespace Cats

class MiniGameLevelReader {
public:
    using Bytes = std::span<const std::byte>;

    // Fills `loadedData` from one song chart. On failure `loadedData` is reset
    // (zero headers, empty arrays) and the result says why.
    static Cats::LevelLoadResult Load(LiveLevelData& loadedData, Bytes byteArray);
    // The same for one mini-game level.
    static Cats::LevelLoadResult Load(MiniGameLevelData& loadedData, Bytes byteArray);

    // Decodes one record of type T at `startIndex`; returns its file size, or
    // -1 (and a default record) when the bytes do not hold it.
    template <typename T>
    static int Read(T& result, Bytes binary, int startIndex);

    // Decodes `arrayLength` consecutive records at `startIndex`; returns the
    // bytes consumed (0 for a length of 0), or -1 (and an empty array) when the
    // length is negative or the bytes do not hold them all.
    template <typename T>
    static int ReadArray(std::vector<T>& result, Bytes binary, int startIndex, int arrayLength);
};
