#include "server/Server.h"

namespace TN::Network {

Server::TextFunction Server::EncFunction;
Server::TextFunction Server::DecFunction;
std::string Server::baseURL_ = Server::defaultBaseURL;
bool Server::setActualBaseUrl_ = false;
std::string Server::cacheVersionString_;
engine::DateTime Server::lastResponseDateTime_;
double Server::lastResponseRealtime_ = 0;

void Server::Init()
{
    baseURL_ = defaultBaseURL;
    cacheVersionString_.clear();
    setActualBaseUrl_ = false;
}

void Server::SetBaseURL(const std::string& url, bool actualUrl)
{
    baseURL_ = url;
    if (baseURL_.empty() || baseURL_.back() != '/') baseURL_ += '/';
    setActualBaseUrl_ = actualUrl;
}

std::string Server::getURL(const std::string& api) { return baseURL_ + prefix + "/" + api; }

void Server::SetLastResponse(const engine::DateTime& dateTime, double realtime)
{
    lastResponseDateTime_ = dateTime;
    lastResponseRealtime_ = realtime;
}

}  // namespace TN::Network
