#pragma once
// A private X server for one test: the platform's test kit keeps the X11 headers to itself.
#include "platform/PrivateXServer.h"

namespace tesk::test {

using PrivateXServer = platform::PrivateXServer;

}  // namespace tesk::test
