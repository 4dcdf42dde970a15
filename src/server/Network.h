#pragma once
// The game-server client: one awaitable operation per endpoint.

class Network {
public:
    virtual ~Network() = default;
};
