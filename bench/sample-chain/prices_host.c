/* A host that opens the engine with a Parameters file and sends one GETCUSTOMERPRICES request a
   number of times, printing the wall time of each call; the answer is freed, never converted. Both
   files are ASCII, widened a byte at a time. Optionally writes the last answer (ASCII) to a file. */
#include <stdio.h>
#include <stdlib.h>
#include <time.h>
#include <uchar.h>

#include "ZRIN_PROMOE_10.h"

static char16_t* ReadWide(const char* aPath) {
  FILE* lFile = fopen(aPath, "rb");
  if (lFile == NULL) return NULL;
  fseek(lFile, 0, SEEK_END);
  const long lSize = ftell(lFile);
  fseek(lFile, 0, SEEK_SET);
  unsigned char* lBytes = malloc((size_t)lSize);
  char16_t* lWide = malloc(((size_t)lSize + 1) * sizeof(char16_t));
  const size_t lRead = fread(lBytes, 1, (size_t)lSize, lFile);
  fclose(lFile);
  if (lRead != (size_t)lSize) return NULL;
  for (long i = 0; i < lSize; ++i) lWide[i] = lBytes[i];
  lWide[lSize] = 0;
  free(lBytes);
  return lWide;
}

static double Now(void) {
  struct timespec lTime;
  clock_gettime(CLOCK_MONOTONIC, &lTime);
  return (double)lTime.tv_sec + (double)lTime.tv_nsec * 1e-9;
}

int main(int argc, char** argv) {
  if (argc < 4) {
    fprintf(stderr, "usage: prices_host PARAMS.xml REQUEST.xml CALLS [ANSWER.xml]\n");
    return 2;
  }
  char16_t* lParams = ReadWide(argv[1]);
  char16_t* lRequest = ReadWide(argv[2]);
  if (lParams == NULL || lRequest == NULL) return 2;
  char16_t* lResult = NULL;
  char16_t* lError = NULL;
  if (OPEN(lParams, &lResult, &lError) != 0) {
    fprintf(stderr, "OPEN failed\n");
    return 1;
  }
  ZR_SysFreeString(lResult);
  ZR_SysFreeString(lError);
  const int lCalls = atoi(argv[3]);
  for (int i = 0; i < lCalls; ++i) {
    const double lStart = Now();
    const int lCode = GETCUSTOMERPRICES(lRequest, &lResult, &lError);
    printf("call %d: rc %d, %.3f s, %u characters\n", i + 1, lCode, Now() - lStart, ZR_SysStringLen(lResult));
    if (i + 1 == lCalls && argc > 4) {
      FILE* lOut = fopen(argv[4], "wb");
      for (uint32_t k = 0; lOut != NULL && k < ZR_SysStringLen(lResult); ++k) fputc((char)lResult[k], lOut);
      if (lOut != NULL) fclose(lOut);
    }
    ZR_SysFreeString(lResult);
    ZR_SysFreeString(lError);
  }
  static const char16_t kEmpty[1] = {0};
  CLOSE(kEmpty, &lResult, &lError);
  ZR_SysFreeString(lResult);
  ZR_SysFreeString(lError);
  return 0;
}
