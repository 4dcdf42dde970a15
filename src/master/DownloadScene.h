#pragma once
// DownloadScene: the asset download screen. What is here so far is the base
// address of the remote assets, which the master data download sets from the
// server's table list and the asset download reads.

#include <string>

class DownloadScene {
public:
    // The remote assets' base address; "UrlMisettei" until a master data download sets it.
    static inline std::string DownloadUrl = "UrlMisettei";
};
