#include "master/DownloadMasterFlow.h"

#include "engine/crypto/Digest.h"

std::string DownloadMasterFlow::GetMD5HashedString(std::string_view value)
{
    return engine::crypto::ToHex(engine::crypto::Md5(engine::crypto::AsBytes(value)));
}

std::string DownloadMasterFlow::GetSHA1HashedString(std::string_view value)
{
    return engine::crypto::ToHex(engine::crypto::Sha1(engine::crypto::AsBytes(value)));
}

std::string DownloadMasterFlow::GetIndexFileName() { return GetMD5HashedString(indexFileName); }
