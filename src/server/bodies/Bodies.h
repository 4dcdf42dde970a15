#pragma once
// Every message record of the game server, for code that handles them all
// (the server client, the local game server). Screens include the family
// header they need.

#include "server/bodies/AccountBodies.h"
#include "server/bodies/CommonResponseBody.h"
#include "server/bodies/GameBodies.h"
#include "server/bodies/SharedRecords.h"
