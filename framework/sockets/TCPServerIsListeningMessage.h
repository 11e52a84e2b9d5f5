#pragma once
// The server's listening notice (185) lives in the message catalogue with
// every other message; this name stays for the code that includes it here.
#include "framework/messages/catalogue/TcpServerMessages.h"
