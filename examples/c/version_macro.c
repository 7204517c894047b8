/* A host's configuration header that defines VERSION, as many do, included before the library's header:
   the header still compiles, and the host's macro is its own again after it. */
#define VERSION "host 4.2"
#include <ZRIN_PROMOE_10.h>
#include <string.h>

int main(void) {
  ZR_ServiceFn version;
  if (strcmp(VERSION, "host 4.2") != 0) return 1;
#undef VERSION
  version = VERSION;
  return version == 0;
}
