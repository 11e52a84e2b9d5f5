// Tarvok's entry point. Until the World container exists this is a headless
// smoke program: it sets up logging and proves the framework starts and stops.
#include "framework/Logging.h"
#include "framework/platform/FpTraps.h"

int main() {
  framework::platform::enableFpTrapsIfRequested();
  framework::initLogging();
  GRELK_INFO("*****************************Starting ");
  GRELK_INFO("***********************Exited");
  return 0;
}
